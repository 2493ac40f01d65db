package ostrakon;

/**
 * The library's answer to one request, read from its response document: the
 * record as the calculator left it. Immutable; two answers are equal when
 * their documents are.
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

    private final int operand1;
    private final int operand2;
    private final String operationText;
    private final long result;
    private final String message;
    private final String document;

    Answer(int operand1, int operand2, String operationText, long result, String message, String document) {
        this.operand1 = operand1;
        this.operand2 = operand2;
        this.operationText = operationText;
        this.result = result;
        this.message = message;
        this.document = document;
    }

    /**
     * The first operand as the library read it: a fraction cut toward zero, a
     * value beyond 32 bits clamped, text that is no number read as 0.
     *
     * @return the record's first operand
     */
    public int operand1() {
        return operand1;
    }

    /**
     * The second operand as the library read it.
     *
     * @return the record's second operand
     */
    public int operand2() {
        return operand2;
    }

    /**
     * The operation the library computed.
     *
     * @return the operation, or null when the response's operation is none of
     *     the three (see {@link #operationText()})
     */
    public Operation operation() {
        return operationText.length() == 1 ? Operation.orNull(operationText.charAt(0)) : null;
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
        return operationText;
    }

    /**
     * The result: the sum, difference or product, 0 after an overflow or for
     * an operation that is none of the three.
     *
     * @return the record's result
     */
    public long result() {
        return result;
    }

    /**
     * The calculator's message: "Completed successfully" or "Numeric
     * overflow occurred".
     *
     * @return the record's message, without its trailing spaces
     */
    public String message() {
        return message;
    }

    /**
     * Whether the calculator reported an overflow: a product whose magnitude
     * reaches 10<sup>18</sup>. The result is then 0.
     *
     * @return true after an overflow
     */
    public boolean overflowed() {
        return OVERFLOW_MESSAGE.equals(message);
    }

    /**
     * The response document as the library returned it.
     *
     * @return the whole response
     */
    public String document() {
        return document;
    }

    /**
     * Compares the answers' documents, which hold all of their fields.
     *
     * @param other any object
     * @return true for an answer of the same document
     */
    @Override
    public boolean equals(Object other) {
        return other instanceof Answer && ((Answer) other).document.equals(document);
    }

    /**
     * The hash code of the document.
     *
     * @return a hash code consistent with {@link #equals(Object)}
     */
    @Override
    public int hashCode() {
        return document.hashCode();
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
        return operand1 + " " + Characters.shown(operationText) + " " + operand2 + " = " + result + " (" + message + ")";
    }
}
