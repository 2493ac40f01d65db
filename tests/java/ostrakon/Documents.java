package ostrakon;

/** Request and response documents as the tests expect them, written out independently of the host. */
public final class Documents {
    public static final String REJECTED = "<RECKONER-INTERFACE>";
    public static final String COMPLETED = "Completed successfully";
    public static final String OVERFLOW = "Numeric overflow occurred";

    private Documents() {}

    /** A request setting all three input fields; the texts are inserted as they are. */
    public static String request(String operand1, String operation, String operand2) {
        return "<RECKONER-INTERFACE><RI-OPERAND-1>" + operand1 + "</RI-OPERAND-1><RI-OPERAND-2>" + operand2
                + "</RI-OPERAND-2><RI-OPERATION>" + operation + "</RI-OPERATION></RECKONER-INTERFACE>";
    }

    public static String response(String operand1, String operand2, String operation, String result, String message) {
        return "<RECKONER-INTERFACE><RI-OPERAND-1>" + operand1 + "</RI-OPERAND-1><RI-OPERAND-2>" + operand2
                + "</RI-OPERAND-2><RI-OPERATION>" + operation + "</RI-OPERATION><RI-RESULT>" + result
                + "</RI-RESULT><RI-RESULT-MESSAGE>" + message + "</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";
    }

    public static String response(long operand1, long operand2, String operation, long result, String message) {
        return response(Long.toString(operand1), Long.toString(operand2), operation, Long.toString(result), message);
    }

    public static String completed(long operand1, long operand2, String operation, long result) {
        return response(operand1, operand2, operation, result, COMPLETED);
    }
}
