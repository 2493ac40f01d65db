package typedapi;

import static ostrakon.Documents.COMPLETED;
import static ostrakon.Documents.OVERFLOW;
import static ostrakon.Documents.request;
import static ostrakon.Documents.response;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.stream.Stream;
import ostrakon.AllAtOnce;
import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.Reckoner;
import ostrakon.RejectedRequestException;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The typed API as a program outside the package sees it, with the library
 * from ostrakon.jar alone. The library's state is process-wide, so a test of
 * a document that omits a field sets that field with a typed call first.
 */
class TypedApiTest {
    private final Reckoner reckoner = new Reckoner();

    static Stream<Arguments> typedCalls() {
        return Stream.of(
                Arguments.of(12, Operation.ADD, 30, 42L, COMPLETED),
                Arguments.of(5, Operation.SUBTRACT, 12, -7L, COMPLETED),
                Arguments.of(-7, Operation.MULTIPLY, 6, -42L, COMPLETED),
                Arguments.of(Integer.MAX_VALUE, Operation.ADD, Integer.MAX_VALUE, 4_294_967_294L, COMPLETED),
                Arguments.of(Integer.MIN_VALUE, Operation.ADD, Integer.MIN_VALUE, -4_294_967_296L, COMPLETED),
                Arguments.of(Integer.MIN_VALUE, Operation.SUBTRACT, Integer.MAX_VALUE, -4_294_967_295L, COMPLETED),
                Arguments.of(Integer.MAX_VALUE, Operation.SUBTRACT, Integer.MIN_VALUE, 4_294_967_295L, COMPLETED),
                // Beside either bound, as either operand: nothing is clamped.
                Arguments.of(Integer.MIN_VALUE + 1, Operation.ADD, -1, -2_147_483_648L, COMPLETED),
                Arguments.of(-1, Operation.SUBTRACT, Integer.MIN_VALUE + 1, 2_147_483_646L, COMPLETED),
                Arguments.of(Integer.MIN_VALUE + 2, Operation.SUBTRACT, Integer.MAX_VALUE - 1, -4_294_967_292L,
                        COMPLETED),
                Arguments.of(Integer.MAX_VALUE - 1, Operation.ADD, Integer.MIN_VALUE + 1, -1L, COMPLETED),
                // The widest products the result holds: 18 digits.
                Arguments.of(999_999_999, Operation.MULTIPLY, 1_000_000_001, 999_999_999_999_999_999L, COMPLETED),
                Arguments.of(-999_999_999, Operation.MULTIPLY, 1_000_000_001, -999_999_999_999_999_999L, COMPLETED),
                // 10^18 and beyond: an overflow, whatever the sign.
                Arguments.of(1_000_000_000, Operation.MULTIPLY, 1_000_000_000, 0L, OVERFLOW),
                Arguments.of(-1_000_000_000, Operation.MULTIPLY, 1_000_000_000, 0L, OVERFLOW),
                Arguments.of(Integer.MIN_VALUE, Operation.MULTIPLY, Integer.MIN_VALUE, 0L, OVERFLOW),
                Arguments.of(Integer.MIN_VALUE, Operation.MULTIPLY, Integer.MAX_VALUE, 0L, OVERFLOW),
                Arguments.of(0, Operation.MULTIPLY, Integer.MIN_VALUE, 0L, COMPLETED));
    }

    @ParameterizedTest
    @MethodSource
    void typedCalls(int operand1, Operation operation, int operand2, long result, String message) {
        Answer answer = reckoner.compute(operand1, operation, operand2);
        assertEquals(operand1, answer.operand1());
        assertEquals(operand2, answer.operand2());
        assertEquals(operation, answer.operation());
        assertEquals(String.valueOf(operation.symbol()), answer.operationText());
        assertEquals(result, answer.result());
        assertEquals(message, answer.message());
        assertEquals(message.equals(OVERFLOW), answer.overflowed());
        assertEquals(response(operand1, operand2, String.valueOf(operation.symbol()), result, message),
                answer.document());
    }

    /** A document is read as the library reads it, and any operation character is answered. */
    static Stream<Arguments> documentsAnswered() {
        return Stream.of(
                Arguments.of(request("7.9", "-", "3"), 7, 3, Operation.SUBTRACT, "-", 4L),
                Arguments.of(request(" -12 ", "*", "99999999999"), -12, Integer.MAX_VALUE, Operation.MULTIPLY, "*",
                        -12L * Integer.MAX_VALUE),
                Arguments.of(request("1&#50;", "+", "1<![CDATA[0]]>"), 12, 10, Operation.ADD, "+", 22L),
                Arguments.of(request("abc", "+", "1e3"), 0, 0, Operation.ADD, "+", 0L),
                Arguments.of(request("6", "/", "3"), 6, 3, null, "/", 0L),
                Arguments.of(request("6", "x", "3"), 6, 3, null, "x", 0L),
                Arguments.of(request("6", "&lt;", "3"), 6, 3, null, "<", 0L),
                Arguments.of(request("6", "&amp;", "3"), 6, 3, null, "&", 0L),
                Arguments.of(request("6", "&quot;", "3"), 6, 3, null, "\"", 0L),
                // A control character comes back in hex form; one of several bytes as U+FFFD.
                Arguments.of(request("6", "&#9;", "3"), 6, 3, null, "\t", 0L),
                Arguments.of(request("6", "\u20ac", "3"), 6, 3, null, "\ufffd", 0L),
                Arguments.of(request("6", "+-", "3"), 6, 3, Operation.ADD, "+", 9L));
    }

    @ParameterizedTest
    @MethodSource
    void documentsAnswered(String document, int operand1, int operand2, Operation operation, String operationText,
            long result) {
        Answer answer = reckoner.respond(document);
        assertEquals(operand1, answer.operand1());
        assertEquals(operand2, answer.operand2());
        assertEquals(operation, answer.operation());
        assertEquals(operationText, answer.operationText());
        assertEquals(result, answer.result());
        assertEquals(COMPLETED, answer.message());
        assertEquals(reckoner.reckonerXmlInterface(document), answer.document());
    }

    @Test
    void anOmittedFieldKeepsThePreviousValueButComputeSendsAllThree() {
        reckoner.compute(20, Operation.SUBTRACT, 4);
        Answer partial = reckoner.respond("<RECKONER-INTERFACE><RI-OPERATION>*</RI-OPERATION></RECKONER-INTERFACE>");
        assertEquals(80, partial.result());
        assertEquals(7, reckoner.compute(3, Operation.ADD, 4).result());
    }

    /** Place and reason: the index into the string, the line and the column in characters. */
    static Stream<Arguments> documentsRejected() {
        return Stream.of(
                Arguments.of("<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>",
                        "mismatched end tag", 38, 1, 39,
                        "mismatched end tag at line 1, column 39: expected </RI-OPERAND-1>"),
                Arguments.of("", "unexpected end", 0, 1, 1, "unexpected end at line 1, column 1: the request is empty"),
                Arguments.of("12 + 30", "misplaced content", 0, 1, 1,
                        "misplaced content at line 1, column 1: outside the root element"),
                Arguments.of("<RECKONER-INTERFACE>\n  <RI-OPERAND-1>12</RI-OPERAND-1>\n",
                        "unexpected end", 55, 3, 1,
                        "unexpected end at line 3, column 1: the document ends inside <RECKONER-INTERFACE>"),
                // CR LF and a lone CR end one line each.
                Arguments.of("<a>\r\n<b>\r<c>\r\n</b>", "mismatched end tag", 16, 4, 3,
                        "mismatched end tag at line 4, column 3: expected </c>"),
                // Two, three and four bytes of UTF-8 before the fault; the last
                // is two chars of the string and one character of the line.
                Arguments.of("<a>\u00e9\u20ac\ud83d\ude00&bogus;</a>", "undeclared entity", 7, 1, 7,
                        "undeclared entity at line 1, column 7: &bogus; names none of the five entities known:"
                                + " lt, gt, amp, apos, quot"),
                Arguments.of("<a>\n\u00e9\ud83d\ude00<\u00e9l>x</\u00e9m></a>", "mismatched end tag", 14, 2, 10,
                        "mismatched end tag at line 2, column 10: expected </\u00e9l>"),
                Arguments.of("<!DOCTYPE a><a/>", "doctype refused", 0, 1, 1,
                        "doctype refused at line 1, column 1: the library reads no document type declaration"),
                Arguments.of("<a>\u0001</a>", "forbidden character", 3, 1, 4,
                        "forbidden character at line 1, column 4: U+0001"),
                Arguments.of("<a>\u0000</a>", "malformed encoding", 3, 1, 4,
                        "malformed encoding at line 1, column 4: U+0000"),
                Arguments.of("<a>x\ud800</a>", "malformed encoding", 4, 1, 5,
                        "malformed encoding at line 1, column 5: U+D800"),
                Arguments.of(nested(257), "too deep", 3 * 256, 1, 3 * 256 + 1,
                        "too deep at line 1, column 769: elements nest deeper than 256 levels"),
                Arguments.of("<a x=1/>", "bad attribute", 5, 1, 6, "bad attribute at line 1, column 6"));
    }

    @ParameterizedTest
    @MethodSource
    void documentsRejected(String document, String fault, int offset, int line, int column, String message) {
        RejectedRequestException e = assertThrows(RejectedRequestException.class, () -> reckoner.respond(document));
        assertEquals(fault, e.fault());
        assertEquals(offset, e.offset());
        assertEquals(line, e.line());
        assertEquals(column, e.column());
        assertEquals(message, e.getMessage());
    }

    /** The limit is 32,767 bytes of modified UTF-8; the offset is the first character beyond it. */
    @Test
    void aRequestOverTheLimitSaysSo() {
        StringBuilder document = new StringBuilder("<a>");
        while (document.length() < 16_385) {
            document.append('\u00e9');
        }
        String request = document.append("</a>").toString();
        RejectedRequestException e = assertThrows(RejectedRequestException.class, () -> reckoner.respond(request));
        assertEquals(RejectedRequestException.TOO_LONG, e.fault());
        // "<a>" and 16,382 characters of two bytes fill 32,767 bytes; 32,771 with "</a>".
        assertEquals(16_385, e.offset());
        assertEquals(16_386, e.column());
        assertEquals("too long at line 1, column 16386: the request takes 32771 bytes in modified UTF-8, more than"
                + " the 32767 the library reads", e.getMessage());
    }

    @Test
    void rejectionIsAnIllegalArgument() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> reckoner.respond("<a>"));
        assertTrue(e instanceof RejectedRequestException);
    }

    @Test
    void nullIsNoRequest() {
        assertThrows(NullPointerException.class, () -> reckoner.respond(null));
        assertThrows(NullPointerException.class, () -> reckoner.compute(1, null, 2));
    }

    @Test
    void operationsByTheirCharacters() {
        for (Operation operation : Operation.values()) {
            assertEquals(operation, Operation.of(operation.symbol()));
        }
        assertEquals("+-*", "" + Operation.ADD.symbol() + Operation.SUBTRACT.symbol() + Operation.MULTIPLY.symbol());
        IllegalArgumentException slash = assertThrows(IllegalArgumentException.class, () -> Operation.of('/'));
        assertTrue(slash.getMessage().contains("'/' (U+002F)"), slash.getMessage());
        IllegalArgumentException tab = assertThrows(IllegalArgumentException.class, () -> Operation.of('\t'));
        assertTrue(tab.getMessage().contains("U+0009"), tab.getMessage());
    }

    @Test
    void answersAreValues() {
        Answer first = reckoner.compute(12, Operation.ADD, 30);
        Answer again = reckoner.compute(12, Operation.ADD, 30);
        Answer other = reckoner.compute(12, Operation.ADD, 31);
        assertEquals(first, again);
        assertEquals(first.hashCode(), again.hashCode());
        assertNotEquals(first, other);
        assertNotEquals(first, reckoner.compute(12, Operation.MULTIPLY, 30));
        assertEquals("12 + 30 = 42 (Completed successfully)", first.toString());
        assertEquals("2000000000 * 2000000000 = 0 (Numeric overflow occurred)",
                reckoner.compute(2_000_000_000, Operation.MULTIPLY, 2_000_000_000).toString());
        Answer tab = reckoner.respond(request("1", "&#9;", "2"));
        assertNull(tab.operation());
        assertEquals("1 U+0009 2 = 0 (Completed successfully)", tab.toString());
    }

    /** Each of 16 threads computes its own calls; no answer carries another thread's operands. */
    @Test
    void sixteenThreadsEachGetTheirOwnAnswers() throws Exception {
        AllAtOnce.run(16, 2_000, TypedApiTest::checkOneCall);
    }

    /** Odd threads multiply near the 32-bit limit and overflow now and then. */
    private static void checkOneCall(Reckoner reckoner, int thread, int call) {
        int operand1 = thread % 2 == 0 ? thread * 1_000_003 - 7 : 2_000_000_000 - thread * 11;
        int operand2 = call * 1_000_003 - 1_000_000_000 + thread;
        Operation operation = Operation.values()[(call + thread) % 3];
        long exact;
        switch (operation) {
            case ADD:
                exact = (long) operand1 + operand2;
                break;
            case SUBTRACT:
                exact = (long) operand1 - operand2;
                break;
            default:
                exact = (long) operand1 * operand2;
        }
        boolean overflow = Math.abs(exact) >= 1_000_000_000_000_000_000L;
        Answer answer = reckoner.compute(operand1, operation, operand2);
        String where = "thread " + thread + ", call " + call;
        assertEquals(operand1, answer.operand1(), where);
        assertEquals(operand2, answer.operand2(), where);
        assertEquals(operation, answer.operation(), where);
        assertEquals(overflow ? 0 : exact, answer.result(), where);
        assertEquals(overflow, answer.overflowed(), where);
    }

    private static String nested(int depth) {
        StringBuilder tags = new StringBuilder();
        for (int i = 0; i < depth; i++) {
            tags.append("<e>");
        }
        return tags.toString();
    }
}
