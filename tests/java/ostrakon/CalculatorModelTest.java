package ostrakon;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import ostrakon.Calculation.Status;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The desktop calculator's logic through the real library. */
class CalculatorModelTest {
    private static final String CLAMPED = "read as 2147483647: beyond the 32-bit range";
    /** A number padded past the 32,767 bytes that the library takes. */
    private static final String OVERSIZED = "5" + " ".repeat(40_000);

    private final List<String> requestsSent = new ArrayList<>();
    private final Reckoner reckoner = new Reckoner();
    private final CalculatorModel model = new CalculatorModel(request -> {
        requestsSent.add(request);
        return reckoner.reckonerXmlInterface(request);
    });

    /** Operands and operation typed; then what the model reads back, or null where the answer has no such field. */
    static Stream<Arguments> calculations() {
        return Stream.of(
                Arguments.of("12", "+", "30", Status.COMPLETED, 42L, Documents.COMPLETED, 12, 30, "", ""),
                Arguments.of("-7", "*", "6", Status.COMPLETED, -42L, Documents.COMPLETED, -7, 6, "", ""),
                Arguments.of(" +5 ", "-", "007", Status.COMPLETED, -2L, Documents.COMPLETED, 5, 7, "", ""),
                Arguments.of("1000000000", "*", "1000000000", Status.OVERFLOW, 0L, Documents.OVERFLOW,
                        1000000000, 1000000000, "", ""),
                Arguments.of("99999999999", "+", "-99999999999.5", Status.COMPLETED, -1L, Documents.COMPLETED,
                        2147483647, -2147483648, CLAMPED, "read as -2147483648: beyond the 32-bit range"),
                Arguments.of("7.9", "*", "-0.5", Status.COMPLETED, 0L, Documents.COMPLETED, 7, 0,
                        "read as 7: the fraction is cut", "read as 0: the fraction is cut"),
                Arguments.of("5.", "-", "2.000", Status.COMPLETED, 3L, Documents.COMPLETED, 5, 2, "", ""),
                Arguments.of("abc", "+", "1", Status.NOT_A_NUMBER, null, null, null, null, "not a number", ""),
                Arguments.of("12", "+", "", Status.NOT_A_NUMBER, null, null, null, null, "", "empty"),
                Arguments.of("1e3", "*", "1,000", Status.NOT_A_NUMBER, null, null, null, null,
                        "not a number", "not a number"),
                Arguments.of(OVERSIZED, "+", "1", Status.REJECTED, null, null, null, null, "", ""));
    }

    @ParameterizedTest
    @MethodSource
    void calculations(String typed1, String operation, String typed2, Status status, Long result, String message,
            Integer read1, Integer read2, String hint1, String hint2) {
        Calculation calculation = model.calculate(typed1, operation, typed2);
        assertAll(
                () -> assertEquals(status, calculation.status()),
                () -> assertEquals(result, calculation.computed() ? calculation.result() : null),
                () -> assertEquals(message, calculation.computed() ? calculation.message() : null),
                () -> assertEquals(read1, calculation.computed() ? calculation.operand1() : null),
                () -> assertEquals(read2, calculation.computed() ? calculation.operand2() : null),
                () -> assertEquals(calculation.computed() ? operation : null,
                        calculation.computed() ? calculation.operationRead() : null),
                () -> assertEquals(hint1, calculation.hint1()),
                () -> assertEquals(hint2, calculation.hint2()),
                () -> assertEquals(status == Status.NOT_A_NUMBER ? 0 : 1, requestsSent.size()));
    }

    @Test
    void aRejectionFromTheHostIsNoResult() {
        Calculation calculation = new CalculatorModel(request -> "<RECKONER-INTERFACE>").calculate("12", "+", "30");
        assertAll(
                () -> assertEquals(Status.REJECTED, calculation.status()),
                () -> assertEquals("<RECKONER-INTERFACE>", calculation.response()),
                () -> assertEquals("<RECKONER-INTERFACE>", calculation.responseForReading()),
                () -> assertEquals("12 + 30: rejected by the library", calculation.summary()));
    }

    /** The window shows these as a failure rather than as a result. */
    @ParameterizedTest
    @ValueSource(strings = {
        "12 + 30",
        "<RECKONER-INTERFACE/>",
        "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
                + "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>forty-two</RI-RESULT>"
                + "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>",
    })
    void anUnreadableAnswerIsAnError(String answer) {
        CalculatorModel unreadable = new CalculatorModel(request -> answer);
        assertThrows(IllegalArgumentException.class, () -> unreadable.calculate("12", "+", "30"));
    }

    @Test
    void notANumberIsNotSent() {
        Calculation calculation = model.calculate("twelve", "+", "30");
        assertAll(
                () -> assertEquals(List.of(), requestsSent),
                () -> assertNull(calculation.request()),
                () -> assertNull(calculation.response()));
    }

    /** Unescaped, this operation would make the request malformed and the answer a rejection. */
    @Test
    void theOperationIsEscapedAndComesBackAsRead() {
        Calculation calculation = model.calculate("7", "<", "2");
        assertEquals(Documents.request("7", "&lt;", "2"), calculation.request());
        assertEquals("7 < 2 = 0", calculation.summary());
    }

    @Test
    void theResponseIsShownOneFieldALine() {
        Calculation calculation = model.calculate("1000000000", "*", "1000000000");
        assertEquals(String.join("\n",
                "<RECKONER-INTERFACE>",
                "  <RI-OPERAND-1>1000000000</RI-OPERAND-1>",
                "  <RI-OPERAND-2>1000000000</RI-OPERAND-2>",
                "  <RI-OPERATION>*</RI-OPERATION>",
                "  <RI-RESULT>0</RI-RESULT>",
                "  <RI-RESULT-MESSAGE>Numeric overflow occurred</RI-RESULT-MESSAGE>",
                "</RECKONER-INTERFACE>"), calculation.responseForReading());
        assertEquals("1000000000 * 1000000000: Numeric overflow occurred", calculation.summary());
    }

    @Test
    void historyKeepsTheLastTenSentNewestFirst() {
        History history = new History(10);
        IntStream.rangeClosed(1, 12).forEach(i -> history.add(model.calculate(Integer.toString(i), "+", "1")));
        history.add(model.calculate("x", "+", "1"));
        history.add(model.calculate(OVERSIZED, "*", "2"));
        List<String> expected = new ArrayList<>(List.of("5 * 2: rejected by the library"));
        IntStream.iterate(12, i -> i >= 4, i -> i - 1).forEach(i -> expected.add(i + " + 1 = " + (i + 1)));
        assertEquals(expected, history.entries());
        assertEquals(String.join("\n", expected) + "\n", history.text());
    }
}
