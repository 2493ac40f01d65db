package ostrakon.gui;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import ostrakon.Answer;
import ostrakon.Documents;
import ostrakon.Reckoner;
import ostrakon.gui.Calculation.Status;

/** The desktop calculator's logic through the real library. */
class CalculatorModelTest {
    private static final String CLAMPED = "read as 2147483647: beyond the 32-bit range";
    /** A number padded past the 32,767 bytes that a request document may hold. */
    private static final String OVERSIZED = "5" + " ".repeat(40_000);

    private static final String HEAD = "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2>";
    private static final String TAIL = "<RI-RESULT>0</RI-RESULT><RI-RESULT-MESSAGE>Completed successfully"
            + "</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";

    private final List<String> sent = new ArrayList<>();
    private final Reckoner reckoner = new Reckoner();
    private final CalculatorModel model = new CalculatorModel((operand1, operation, operand2) -> {
        sent.add(operand1 + " " + operation.symbol() + " " + operand2);
        return reckoner.compute(operand1, operation, operand2);
    });

    /** Operands and operation typed; then what the model reads back, or null where there is no answer. */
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
                Arguments.of(".5", "+", "1", Status.COMPLETED, 1L, Documents.COMPLETED, 0, 1,
                        "read as 0: the fraction is cut", ""),
                // Read here, only its value is sent: the request stays small.
                Arguments.of(OVERSIZED, "+", "1", Status.COMPLETED, 6L, Documents.COMPLETED, 5, 1, "", ""),
                Arguments.of("abc", "+", "1", Status.NOT_A_NUMBER, null, null, null, null, "not a number", ""),
                Arguments.of("12", "+", "", Status.NOT_A_NUMBER, null, null, null, null, "", "empty"),
                Arguments.of("1e3", "*", "1,000", Status.NOT_A_NUMBER, null, null, null, null,
                        "not a number", "not a number"));
    }

    @ParameterizedTest
    @MethodSource
    void calculations(String typed1, String operation, String typed2, Status status, Long result, String message,
            Integer read1, Integer read2, String hint1, String hint2) {
        Calculation calculation = model.calculate(typed1, operation, typed2);
        Answer answer = calculation.computed() ? calculation.answer() : null;
        assertAll(
                () -> assertEquals(status, calculation.status()),
                () -> assertEquals(result, answer == null ? null : answer.result()),
                () -> assertEquals(message, answer == null ? null : answer.message()),
                () -> assertEquals(read1, answer == null ? null : answer.operand1()),
                () -> assertEquals(read2, answer == null ? null : answer.operand2()),
                () -> assertEquals(answer == null ? null : operation, answer == null ? null : answer.operationText()),
                () -> assertEquals(hint1, calculation.hint1()),
                () -> assertEquals(hint2, calculation.hint2()),
                () -> assertEquals(status == Status.NOT_A_NUMBER ? 0 : 1, sent.size()));
    }

    /** What the window says when nothing was computed, and the line it writes for it. */
    @ParameterizedTest
    @CsvSource(value = {
        "'', '', Both operands are empty, true, ' + : both operands are empty'",
        "x, '', The first operand is not a number and the second empty, false,"
                + " 'x + : the first operand is not a number and the second empty'",
        "x, y, Neither operand is a number, false, 'x + y: neither operand is a number'",
        "1, ' ', The second operand is empty, true, '1 + : the second operand is empty'",
        "'', 1, The first operand is empty, true, ' + 1: the first operand is empty'",
        "1x, 1, The first operand is not a number, false, '1x + 1: the first operand is not a number'",
    })
    void refusals(String typed1, String typed2, String refusal, boolean onlyEmpty, String summary) {
        Calculation calculation = model.calculate(typed1, "+", typed2);
        assertAll(
                () -> assertEquals(refusal, calculation.refusal()),
                () -> assertEquals(onlyEmpty, calculation.onlyEmpty()),
                () -> assertEquals(summary, calculation.summary()),
                () -> assertNull(calculation.request()),
                () -> assertNull(calculation.response()),
                () -> assertEquals(List.of(), sent));
    }

    @ParameterizedTest
    @ValueSource(strings = {"/", "x", "", "++"})
    void anotherOperationIsRefused(String operation) {
        assertThrows(IllegalArgumentException.class, () -> model.calculate("12", operation, "30"));
    }

    /** The request shown is the one the typed call sent, with the operands as read. */
    @Test
    void theRequestShownIsTheOneSent() {
        Calculation calculation = model.calculate("99999999999", "*", "7.9");
        assertEquals(Documents.request("2147483647", "*", "7"), calculation.request());
        assertEquals(Documents.response("2147483647", "7", "*", "15032385529", Documents.COMPLETED),
                calculation.response());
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
    void historyKeepsTheLastTenComputedNewestFirst() {
        History history = new History(10);
        IntStream.rangeClosed(1, 12).forEach(i -> history.add(model.calculate(Integer.toString(i), "+", "1")));
        history.add(model.calculate("x", "+", "1"));
        history.add(model.calculate(OVERSIZED, "*", "2"));
        List<String> expected = new ArrayList<>(List.of("5 * 2 = 10"));
        IntStream.iterate(12, i -> i >= 4, i -> i - 1).forEach(i -> expected.add(i + " + 1 = " + (i + 1)));
        assertEquals(expected, history.entries());
        assertEquals(String.join("\n", expected) + "\n", history.text());
    }

    @Test
    void eachFieldGoesOnALineOfItsOwnAsTheLibraryWroteIt() {
        String document = HEAD + "<hex.RI-OPERATION>0A</hex.RI-OPERATION>" + TAIL;
        assertEquals(String.join("\n",
                "<RECKONER-INTERFACE>",
                "  <RI-OPERAND-1>1</RI-OPERAND-1>",
                "  <RI-OPERAND-2>2</RI-OPERAND-2>",
                "  <hex.RI-OPERATION>0A</hex.RI-OPERATION>",
                "  <RI-RESULT>0</RI-RESULT>",
                "  <RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE>",
                "</RECKONER-INTERFACE>"), Calculation.onePerLine(document));
        String escaped = Calculation.onePerLine(HEAD + "<RI-OPERATION>&gt;</RI-OPERATION>" + TAIL);
        assertEquals("  <RI-OPERATION>&gt;</RI-OPERATION>", escaped.split("\n")[3]);
    }
}
