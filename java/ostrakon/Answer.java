package ostrakon;

import java.nio.charset.Charset;
import java.util.Arrays;

/**
 * The library's answer to one request: the record as the calculator left
 * it. Immutable; two answers are equal when their documents are.
 *
 * <p>A request may carry any character as its operation, and the library
 * answers every one. For a character that is none of the three operations
 * {@link #operation()} is null, {@link #operationText()} is the character
 * as the response carries it, and the calculator computed nothing: the
 * result is 0 and the message is "Completed successfully".
 */
public final class Answer {
    /** The calculator's message after an overflow. */
    static final String OVERFLOW_MESSAGE = "Numeric overflow occurred";
    /** The calculator's message otherwise. */
    static final String COMPLETED_MESSAGE = "Completed successfully";
    private static final byte[] OVERFLOW_TEXT = OVERFLOW_MESSAGE.getBytes(Charset.forName("US-ASCII"));
    private static final byte[] COMPLETED_TEXT = COMPLETED_MESSAGE.getBytes(Charset.forName("US-ASCII"));
    /** An operation byte beyond ASCII is the first of a character's bytes, which the response cannot show. */
    private static final String UNSHOWN = "\uFFFD";

    /** The record, which nothing changes; every field is read from it when asked for. */
    private final byte[] record;
    /** The response document, made on first use; any thread that makes it makes the same. */
    private String document;

    Answer(byte[] record) {
        this.record = record;
    }

    /**
     * The first operand as the library read it: a fraction cut toward zero, a
     * value beyond 32 bits clamped, text that is no number read as 0.
     *
     * @return the record's first operand
     */
    public int operand1() {
        return Record.int32(record, Record.OPERAND_1);
    }

    /**
     * The second operand as the library read it.
     *
     * @return the record's second operand
     */
    public int operand2() {
        return Record.int32(record, Record.OPERAND_2);
    }

    /**
     * The operation the library computed.
     *
     * @return the operation, or null when the response's operation is none of
     *     the three (see {@link #operationText()})
     */
    public Operation operation() {
        return Operation.orNull((char) (record[Record.OPERATION] & 0xFF));
    }

    /**
     * The operation as the response carries it, references and the
     * hexadecimal form of a control character decoded: {@code "+"} for
     * {@link Operation#ADD}, {@code "/"} for a request that sent a slash,
     * U+FFFD for a character of more than one byte, of which the library
     * keeps the first byte only.
     *
     * @return the operation's text, one character
     */
    public String operationText() {
        byte operation = record[Record.OPERATION];
        return operation < 0 ? UNSHOWN : String.valueOf((char) operation);
    }

    /**
     * The result: the sum, difference or product, 0 after an overflow or for
     * an operation that is none of the three.
     *
     * @return the record's result
     */
    public long result() {
        return Record.int64(record, Record.RESULT);
    }

    /**
     * The calculator's message: "Completed successfully" or "Numeric
     * overflow occurred".
     *
     * @return the record's message, without its trailing spaces
     */
    public String message() {
        if (Record.messageIs(record, COMPLETED_TEXT)) {
            return COMPLETED_MESSAGE;
        }
        if (Record.messageIs(record, OVERFLOW_TEXT)) {
            return OVERFLOW_MESSAGE;
        }
        throw new IllegalStateException("the library's record holds none of the calculator's messages");
    }

    /**
     * Whether the calculator reported an overflow: a product whose magnitude
     * reaches 10<sup>18</sup>. The result is then 0.
     *
     * @return true after an overflow
     */
    public boolean overflowed() {
        return Record.messageIs(record, OVERFLOW_TEXT);
    }

    /**
     * The response document as the library returned it.
     *
     * @return the whole response
     */
    public String document() {
        String made = document;
        if (made == null) {
            made = Reckoner.responseDocument(record);
            if (made == null) {
                throw new IllegalStateException("the library made no response document");
            }
            document = made;
        }
        return made;
    }

    /**
     * Compares the answers' documents, which hold all of their fields.
     *
     * @param other any object
     * @return true for an answer of the same document
     */
    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Answer)) {
            return false;
        }
        Answer answer = (Answer) other;
        // Equal records make equal documents; unequal ones may too, for
        // operation bytes the response shows alike.
        return Arrays.equals(answer.record, record) || answer.document().equals(document());
    }

    /**
     * The hash code of the document.
     *
     * @return a hash code consistent with {@link #equals(Object)}
     */
    @Override
    public int hashCode() {
        return document().hashCode();
    }

    /**
     * The calculation on one line, such as {@code 12 + 30 = 42 (Completed successfully)}.
     * An operation that is white space or a control character shows as its
     * code, such as {@code U+0009}.
     *
     * @return the operands, the operation, the result and the message
     */
    @Override
    public String toString() {
        return operand1() + " " + Characters.shown(operationText()) + " " + operand2() + " = " + result() + " ("
                + message() + ")";
    }
}
