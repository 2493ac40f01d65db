package ostrakon;

import java.util.function.UnaryOperator;

/**
 * The desktop calculator's logic without its window: builds the request,
 * calls the host and reads the answer. A request whose operand is not a
 * number is not sent, since the library would read it as 0.
 */
final class CalculatorModel {
    public static final String REJECTION = "<RECKONER-INTERFACE>";

    private final UnaryOperator<String> host;

    /** @param host takes a request document and returns the response, as {@link Reckoner#reckonerXmlInterface} */
    public CalculatorModel(UnaryOperator<String> host) {
        this.host = host;
    }

    /** @throws IllegalArgumentException when the host's answer is neither a rejection nor a readable response */
    public Calculation calculate(String operand1, String operation, String operand2) {
        if (!OperandText.read(operand1).isNumber() || !OperandText.read(operand2).isNumber()) {
            return Calculation.notANumber(operand1, operation, operand2);
        }
        String request = ReckonerCli.request(operand1, operation, operand2);
        String response = host.apply(request);
        if (response == null || response.equals(REJECTION)) {
            return Calculation.rejected(operand1, operation, operand2, request, response);
        }
        return Calculation.answered(operand1, operation, operand2, request, response);
    }
}
