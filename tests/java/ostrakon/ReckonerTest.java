package ostrakon;

import static ostrakon.Documents.COMPLETED;
import static ostrakon.Documents.OVERFLOW;
import static ostrakon.Documents.REJECTED;
import static ostrakon.Documents.completed;
import static ostrakon.Documents.request;
import static ostrakon.Documents.response;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The library through its JNI door. Its state is process-wide and carries over
 * from one call to the next, so every test that depends on the fields' values
 * sets them with a full request first.
 */
class ReckonerTest {
    private static final int BUFFER_SIZE = 32_767;
    private static final String RESPONSE_12_PLUS_30 = "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1>"
            + "<RI-OPERAND-2>30</RI-OPERAND-2><RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
            + "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";

    private final Reckoner reckoner = new Reckoner();

    static Stream<Arguments> wholeResponses() {
        return Stream.of(
                Arguments.of(request("12", "+", "30"), RESPONSE_12_PLUS_30, 219),
                Arguments.of(request("5", "-", "12"),
                        "<RECKONER-INTERFACE><RI-OPERAND-1>5</RI-OPERAND-1><RI-OPERAND-2>12</RI-OPERAND-2>"
                                + "<RI-OPERATION>-</RI-OPERATION><RI-RESULT>-7</RI-RESULT>"
                                + "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>",
                        218),
                Arguments.of(request("0", "*", "25"),
                        "<RECKONER-INTERFACE><RI-OPERAND-1>0</RI-OPERAND-1><RI-OPERAND-2>25</RI-OPERAND-2>"
                                + "<RI-OPERATION>*</RI-OPERATION><RI-RESULT>0</RI-RESULT>"
                                + "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>",
                        217),
                Arguments.of(request("2000000000", "*", "2000000000"),
                        "<RECKONER-INTERFACE><RI-OPERAND-1>2000000000</RI-OPERAND-1>"
                                + "<RI-OPERAND-2>2000000000</RI-OPERAND-2><RI-OPERATION>*</RI-OPERATION>"
                                + "<RI-RESULT>0</RI-RESULT><RI-RESULT-MESSAGE>Numeric overflow occurred"
                                + "</RI-RESULT-MESSAGE></RECKONER-INTERFACE>",
                        237),
                Arguments.of(request("-7", "*", "6"), completed(-7, 6, "*", -42), 219),
                Arguments.of(request("2147483647", "+", "2147483647"),
                        completed(2147483647, 2147483647, "+", 4294967294L), 243),
                Arguments.of(request("-2147483648", "-", "2147483647"),
                        completed(-2147483648, 2147483647, "-", -4294967295L), 245),
                Arguments.of(request("999999999", "*", "1000000001"),
                        completed(999999999, 1000000001, "*", 999999999999999999L), 250),
                Arguments.of(request("-1000000000", "*", "1000000000"),
                        response("-1000000000", "1000000000", "*", "0", OVERFLOW), 238),
                Arguments.of(request("6", "/", "3"), completed(6, 3, "/", 0), 216),
                Arguments.of(request("7", "&lt;", "2"), completed(7, 2, "&lt;", 0), 219),
                Arguments.of(request("7", "&amp;", "2"), completed(7, 2, "&amp;", 0), 220));
    }

    @ParameterizedTest
    @MethodSource
    void wholeResponses(String request, String expected, int expectedBytes) {
        String response = reckoner.reckonerXmlInterface(request);
        assertEquals(expected, response);
        assertEquals(expectedBytes, response.getBytes(StandardCharsets.UTF_8).length);
    }

    @ParameterizedTest
    @ValueSource(strings = {
        "",
        "12 + 30",
        "<RECKONER-INTERFACE",
        "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1>",
        "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>",
        "<RECKONER-INTERFACE><RI-OPERATION>&</RI-OPERATION></RECKONER-INTERFACE>",
    })
    void rejectedRequestsGetTheRootStartTagAlone(String request) {
        assertEquals(REJECTED, reckoner.reckonerXmlInterface(request));
    }

    @Test
    void fieldsReadBeforeARejectionStayForTheNextRequest() {
        reckoner.reckonerXmlInterface(request("1", "+", "1"));
        String rejected = reckoner.reckonerXmlInterface(
                "<RECKONER-INTERFACE><RI-OPERAND-1>40</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2></WRONG>");
        assertEquals(REJECTED, rejected);
        assertEquals(completed(40, 2, "*", 80), reckoner.reckonerXmlInterface(
                "<RECKONER-INTERFACE><RI-OPERATION>*</RI-OPERATION></RECKONER-INTERFACE>"));
    }

    @Test
    void omittedFieldsKeepThePreviousRequestsValues() {
        assertEquals(completed(9, 4, "*", 36), reckoner.reckonerXmlInterface(request("9", "*", "4")));
        assertEquals(completed(20, 4, "-", 16), reckoner.reckonerXmlInterface(
                "<RECKONER-INTERFACE><RI-OPERAND-1>20</RI-OPERAND-1><RI-OPERATION>-</RI-OPERATION>"
                        + "</RECKONER-INTERFACE>"));
        assertEquals(completed(20, 4, "+", 24), reckoner.reckonerXmlInterface(
                "<RECKONER-INTERFACE><RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>"));
        assertEquals(completed(20, 4, "+", 24), reckoner.reckonerXmlInterface("<RECKONER-INTERFACE/>"));
    }

    /** The operation field holds one byte: a character of two or more bytes leaves its lead byte alone. */
    @ParameterizedTest
    @ValueSource(strings = {"\u00e9", "\u20ac", "\ud83d\ude00", "\u00e9+"})
    void nonAsciiOperationComesBackAsAReplacementCharacter(String operation) {
        assertEquals(completed(3, 4, "\ufffd", 0), reckoner.reckonerXmlInterface(request("3", operation, "4")));
    }

    @Test
    void nonAsciiTextOutsideTheInputFieldsChangesNothing() {
        String request = "<RECKONER-INTERFACE><NOTE>Gr\u00fc\u00dfe \u20ac \ud83d\ude00</NOTE>"
                + "<RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
                + "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
        assertEquals(RESPONSE_12_PLUS_30, reckoner.reckonerXmlInterface(request));
    }

    /** The limit is in bytes of modified UTF-8: padding with a two-byte character reaches it with half as many characters. */
    static Stream<Arguments> requestSizes() {
        return Stream.of(
                Arguments.of("x", BUFFER_SIZE, RESPONSE_12_PLUS_30),
                Arguments.of("x", BUFFER_SIZE + 1, REJECTED),
                Arguments.of("\u00e9", BUFFER_SIZE, RESPONSE_12_PLUS_30),
                Arguments.of("\u00e9", BUFFER_SIZE + 1, REJECTED));
    }

    @ParameterizedTest
    @MethodSource
    void requestSizes(String padding, int size, String expected) throws IOException {
        String request = paddedRequest(padding, size);
        assertEquals(size, modifiedUtf8Length(request));
        assertEquals(expected, reckoner.reckonerXmlInterface(request));
    }

    @Test
    void nullRequestGetsNull() {
        assertNull(reckoner.reckonerXmlInterface(null));
        assertEquals(RESPONSE_12_PLUS_30, reckoner.reckonerXmlInterface(request("12", "+", "30")));
    }

    /** Calls at once, each with operands of its own, each get their own response: none shows another's operands. */
    @Test
    void concurrentCallsEachGetTheirOwnResponse() throws Exception {
        callConcurrently(16, 3_000);
    }

    /** Calls from many threads at once, each through its own instance, each response checked. */
    static void callConcurrently(int threads, int callsPerThread) throws Exception {
        AllAtOnce.run(threads, callsPerThread, ReckonerTest::checkOneCall);
    }

    /** Even threads stay small; odd threads multiply near the 32-bit limit and overflow now and then. */
    private static void checkOneCall(Reckoner reckoner, int thread, int call) {
        int operand1 = thread % 2 == 0 ? thread * 1_000_003 - 7 : 2_000_000_000 - thread * 11;
        int operand2 = call % 2_000 * 1_000_003 - 1_000_000_000 + thread;
        char operation = "+-*".charAt((call + thread) % 3);
        String expected = expectedResponse(operand1, operand2, operation);
        String actual = reckoner.reckonerXmlInterface(request(
                Integer.toString(operand1), String.valueOf(operation), Integer.toString(operand2)));
        assertEquals(expected, actual, "thread " + thread + ", call " + call);
    }

    private static String expectedResponse(long operand1, long operand2, char operation) {
        long result = switch (operation) {
            case '+' -> operand1 + operand2;
            case '-' -> operand1 - operand2;
            default -> operand1 * operand2;
        };
        if (Math.abs(result) >= 1_000_000_000_000_000_000L) {
            return response(Long.toString(operand1), Long.toString(operand2), String.valueOf(operation), "0",
                    OVERFLOW);
        }
        return response(Long.toString(operand1), Long.toString(operand2), String.valueOf(operation),
                Long.toString(result), COMPLETED);
    }

    /** The 12 + 30 request with a padding element inside the root, filled up to exactly size bytes. */
    private static String paddedRequest(String padding, int size) throws IOException {
        String head = "<RECKONER-INTERFACE><PAD>";
        String tail = "</PAD><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
                + "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
        int room = size - head.length() - tail.length();
        int unit = modifiedUtf8Length(padding);
        return head + padding.repeat(room / unit) + "x".repeat(room % unit) + tail;
    }

    private static int modifiedUtf8Length(String text) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new DataOutputStream(bytes).writeUTF(text);
        return bytes.size() - 2;
    }
}
