package ostrakon.gui;

import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.input.OperandText;

/**
 * The desktop calculator's logic without its window: reads the operands as
 * the library would and computes them through the typed call. An operand
 * that is not a number is not sent, since the library would read it as 0.
 */
final class CalculatorModel {
    /** What computes: {@link Reckoner#compute}, or a stand-in of a test's. */
    interface Host {
        Answer compute(int operand1, Operation operation, int operand2);
    }

    private final Host host;

    CalculatorModel(Host host) {
        this.host = host;
    }

    /** @throws IllegalArgumentException when the operation is none of + - * */
    Calculation calculate(String typed1, String operationText, String typed2) {
        Operation operation = Operation.of(operationText.length() == 1 ? operationText.charAt(0) : '\0');
        OperandText operand1 = OperandText.read(typed1);
        OperandText operand2 = OperandText.read(typed2);
        if (!operand1.isNumber() || !operand2.isNumber()) {
            return Calculation.notANumber(typed1, operation, typed2);
        }
        Answer answer = host.compute(operand1.value(), operation, operand2.value());
        return Calculation.answered(typed1, operation, typed2, answer);
    }
}
