package ostrakon;

/** One calculation as the person asked for it and as the library answered it. */
final class Calculation {
    public enum Status { COMPLETED, OVERFLOW, REJECTED, NOT_A_NUMBER }

    public static final String OVERFLOW_MESSAGE = "Numeric overflow occurred";
    private static final int SUMMARY_OPERAND_LENGTH = 24;

    private final Status status;
    private final String typed1;
    private final String operation;
    private final String typed2;
    private final String request;
    private final String response;
    private final Answer answer;

    /** The fields of a response, read once. */
    private static final class Answer {
        final ResponseDocument document;
        final int operand1;
        final int operand2;
        final String operation;
        final long result;
        final String message;

        Answer(ResponseDocument document) {
            this.document = document;
            operand1 = Integer.parseInt(document.field("RI-OPERAND-1").trim());
            operand2 = Integer.parseInt(document.field("RI-OPERAND-2").trim());
            operation = document.field("RI-OPERATION");
            result = Long.parseLong(document.field("RI-RESULT").trim());
            message = document.field("RI-RESULT-MESSAGE");
        }
    }

    private Calculation(Status status, String typed1, String operation, String typed2, String request,
            String response, Answer answer) {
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

    /** @throws IllegalArgumentException when the response is malformed, lacks a field or holds a malformed number */
    static Calculation answered(String typed1, String operation, String typed2, String request, String response) {
        Answer answer = new Answer(ResponseDocument.parse(response));
        Status status = OVERFLOW_MESSAGE.equals(answer.message) ? Status.OVERFLOW : Status.COMPLETED;
        return new Calculation(status, typed1, operation, typed2, request, response, answer);
    }

    public Status status() {
        return status;
    }

    /** Whether the library answered with a result; the fields as read exist only then. */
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
        return answer != null ? answer.document.prettyPrinted() : response;
    }

    public long result() {
        return answered().result;
    }

    public String message() {
        return answered().message;
    }

    public int operand1() {
        return answered().operand1;
    }

    public int operand2() {
        return answered().operand2;
    }

    public String operationRead() {
        return answered().operation;
    }

    /** Why the first operand was read as another value, or that it is not a number; empty when read as typed. */
    public String hint1() {
        return OperandText.read(typed1).note();
    }

    public String hint2() {
        return OperandText.read(typed2).note();
    }

    /** The calculation on one line, for the history. */
    public String summary() {
        switch (status) {
            case COMPLETED:
                return expression() + " = " + result();
            case OVERFLOW:
                return expression() + ": " + message();
            case REJECTED:
                return typedExpression() + ": rejected by the library";
            default:
                return typedExpression() + ": " + OperandText.NOT_A_NUMBER;
        }
    }

    /** The calculation as the library read it, without the result. */
    public String expression() {
        return operand1() + " " + operationRead() + " " + operand2();
    }

    private Answer answered() {
        if (answer == null) {
            throw new IllegalStateException("no answer: the calculation is " + status);
        }
        return answer;
    }

    private String typedExpression() {
        return shorten(typed1) + " " + operation + " " + shorten(typed2);
    }

    private static String shorten(String typed) {
        String text = typed.trim();
        if (text.length() <= SUMMARY_OPERAND_LENGTH) {
            return text;
        }
        return text.substring(0, SUMMARY_OPERAND_LENGTH - 1) + "\u2026";
    }
}
