package ostrakon;

/** One calculation as the person asked for it and as the library answered it. */
public final class Calculation {
    public enum Status { COMPLETED, OVERFLOW, REJECTED, NOT_A_NUMBER }

    public static final String OVERFLOW_MESSAGE = "Numeric overflow occurred";
    private static final int SUMMARY_OPERAND_LENGTH = 24;

    private final Status status;
    private final String typed1;
    private final String operation;
    private final String typed2;
    private final String request;
    private final String response;
    private final ResponseDocument answer;

    private Calculation(Status status, String typed1, String operation, String typed2, String request,
            String response, ResponseDocument answer) {
        this.status = status;
        this.typed1 = typed1;
        this.operation = operation;
        this.typed2 = typed2;
        this.request = request;
        this.response = response;
        this.answer = answer;
    }

    /** Not sent: an operand is not a number. */
    static Calculation notANumber(String typed1, String operation, String typed2) {
        return new Calculation(Status.NOT_A_NUMBER, typed1, operation, typed2, null, null, null);
    }

    static Calculation rejected(String typed1, String operation, String typed2, String request, String response) {
        return new Calculation(Status.REJECTED, typed1, operation, typed2, request, response, null);
    }

    /** @throws IllegalArgumentException when the response lacks a field or a number in it is malformed */
    static Calculation answered(String typed1, String operation, String typed2, String request, String response) {
        ResponseDocument answer = ResponseDocument.parse(response);
        Status status = OVERFLOW_MESSAGE.equals(answer.field("RI-RESULT-MESSAGE")) ? Status.OVERFLOW
                : Status.COMPLETED;
        Calculation calculation = new Calculation(status, typed1, operation, typed2, request, response, answer);
        calculation.result();
        calculation.operand1();
        calculation.operand2();
        return calculation;
    }

    public Status status() {
        return status;
    }

    public boolean computed() {
        return answer != null;
    }

    public String typed1() {
        return typed1;
    }

    public String operation() {
        return operation;
    }

    public String typed2() {
        return typed2;
    }

    /** The request document sent; null when none was. */
    public String request() {
        return request;
    }

    /** The response document as the library wrote it; null when no request was sent. */
    public String response() {
        return response;
    }

    /** The response one field a line; the response itself when it is a rejection. */
    public String responseForReading() {
        return answer != null ? answer.prettyPrinted() : response;
    }

    public long result() {
        return Long.parseLong(answered().field("RI-RESULT").trim());
    }

    public String message() {
        return answered().field("RI-RESULT-MESSAGE");
    }

    public int operand1() {
        return Integer.parseInt(answered().field("RI-OPERAND-1").trim());
    }

    public int operand2() {
        return Integer.parseInt(answered().field("RI-OPERAND-2").trim());
    }

    public String operationRead() {
        return answered().field("RI-OPERATION");
    }

    /** Why the first operand was read as another value; empty when it was read as typed. */
    public String hint1() {
        return hint(typed1, computed() ? operand1() : 0);
    }

    public String hint2() {
        return hint(typed2, computed() ? operand2() : 0);
    }

    /** The calculation on one line, for the history. */
    public String summary() {
        switch (status) {
            case COMPLETED:
                return expression() + " = " + result();
            case OVERFLOW:
                return expression() + " = " + result() + " (" + message() + ")";
            case REJECTED:
                return shorten(typed1) + " " + operation + " " + shorten(typed2) + ": rejected by the library";
            default:
                return shorten(typed1) + " " + operation + " " + shorten(typed2) + ": " + OperandText.NOT_A_NUMBER;
        }
    }

    /** The calculation as the library read it, without the result. */
    public String expression() {
        return operand1() + " " + operationRead() + " " + operand2();
    }

    private String hint(String typed, int read) {
        if (!OperandText.isNumber(typed)) {
            return OperandText.NOT_A_NUMBER;
        }
        return computed() ? OperandText.hint(typed, read) : "";
    }

    private ResponseDocument answered() {
        if (answer == null) {
            throw new IllegalStateException("no answer: the calculation is " + status);
        }
        return answer;
    }

    private static String shorten(String typed) {
        String text = typed.trim();
        return text.length() <= SUMMARY_OPERAND_LENGTH ? text : text.substring(0, SUMMARY_OPERAND_LENGTH - 1) + "\u2026";
    }
}
