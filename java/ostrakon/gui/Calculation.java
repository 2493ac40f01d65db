package ostrakon.gui;

import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.Reckoner;
import ostrakon.input.OperandText;

/** One calculation as the person asked for it and as the library answered it. */
final class Calculation {
    public enum Status { COMPLETED, OVERFLOW, NOT_A_NUMBER }

    private static final int SUMMARY_OPERAND_LENGTH = 24;

    private final Status status;
    private final String typed1;
    private final Operation operation;
    private final String typed2;
    private final Answer answer;

    private Calculation(Status status, String typed1, Operation operation, String typed2, Answer answer) {
        this.status = status;
        this.typed1 = typed1;
        this.operation = operation;
        this.typed2 = typed2;
        this.answer = answer;
    }

    /** Not sent: an operand is not a number. */
    static Calculation notANumber(String typed1, Operation operation, String typed2) {
        return new Calculation(Status.NOT_A_NUMBER, typed1, operation, typed2, null);
    }

    static Calculation answered(String typed1, Operation operation, String typed2, Answer answer) {
        return new Calculation(answer.overflowed() ? Status.OVERFLOW : Status.COMPLETED, typed1, operation, typed2,
                answer);
    }

    public Status status() {
        return status;
    }

    /** Whether the library answered; the fields as read exist only then. */
    public boolean computed() {
        return answer != null;
    }

    public String typed1() {
        return typed1;
    }

    public Operation operation() {
        return operation;
    }

    public String typed2() {
        return typed2;
    }

    /** The request document sent; null when none was. */
    public String request() {
        return answer == null ? null : Reckoner.request(answer.operand1(), operation, answer.operand2());
    }

    /** The response document as the library wrote it; null when no request was sent. */
    public String response() {
        return answer == null ? null : answer.document();
    }

    /** The response one field a line; null when no request was sent. */
    public String responseForReading() {
        return answer == null ? null : onePerLine(answer.document());
    }

    /**
     * A response the library wrote, one field a line under the root, each as
     * the library wrote it. No field is empty and no field's text holds a
     * {@code >}, which is written as a reference, so "><" stands only between
     * one field's end tag and the next one's start.
     */
    static String onePerLine(String document) {
        int fieldsStart = document.indexOf('>') + 1;
        int fieldsEnd = document.lastIndexOf('<');
        String fields = document.substring(fieldsStart, fieldsEnd);
        return document.substring(0, fieldsStart) + "\n  " + fields.replace("><", ">\n  <") + "\n"
                + document.substring(fieldsEnd);
    }

    public Answer answer() {
        if (answer == null) {
            throw new IllegalStateException("no answer: the calculation is " + status);
        }
        return answer;
    }

    /** Why the first operand was read as another value, or that it is empty or not a number; empty when read as typed. */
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
                return expression() + " = " + answer.result();
            case OVERFLOW:
                return expression() + ": " + answer.message();
            default:
                String refusal = refusal();
                return shorten(typed1) + " " + operation.symbol() + " " + shorten(typed2) + ": "
                        + Character.toLowerCase(refusal.charAt(0)) + refusal.substring(1);
        }
    }

    /**
     * Why nothing was computed, such as "The second operand is empty"; empty
     * when both operands are numbers.
     */
    public String refusal() {
        OperandText first = OperandText.read(typed1);
        OperandText second = OperandText.read(typed2);
        if (first.isNumber() && second.isNumber()) {
            return "";
        }
        if (first.isNumber()) {
            return "The second operand is " + fault(second);
        }
        if (second.isNumber()) {
            return "The first operand is " + fault(first);
        }
        if (first.isEmpty() && second.isEmpty()) {
            return "Both operands are empty";
        }
        if (!first.isEmpty() && !second.isEmpty()) {
            return "Neither operand is a number";
        }
        return "The first operand is " + fault(first) + " and the second " + fault(second);
    }

    /** Whether every operand that is not a number is empty. */
    public boolean onlyEmpty() {
        OperandText first = OperandText.read(typed1);
        OperandText second = OperandText.read(typed2);
        return (first.isNumber() || first.isEmpty()) && (second.isNumber() || second.isEmpty());
    }

    private static String fault(OperandText operand) {
        return operand.isEmpty() ? "empty" : "not a number";
    }

    /** The calculation as the library read it, without the result. */
    public String expression() {
        return answer().operand1() + " " + answer().operationText() + " " + answer().operand2();
    }

    private static String shorten(String typed) {
        String text = typed.trim();
        if (text.length() <= SUMMARY_OPERAND_LENGTH) {
            return text;
        }
        return text.substring(0, SUMMARY_OPERAND_LENGTH - 1) + "\u2026";
    }
}
