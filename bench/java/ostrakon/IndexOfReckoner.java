package ostrakon;

/**
 * The calculator's job as a Java developer could write it fastest without
 * XML: each field's text found with {@code indexOf} between its start and end
 * tags, computed, the response built in a {@code StringBuilder}. It knows no
 * comments, references or sections, and answers only requests as plain as
 * the harness's. An instance serves one thread.
 */
final class IndexOfReckoner {
    private String operand1 = "0";
    private String operand2 = "0";
    private String operation = " ";

    String reckon(String request) {
        String a = field(request, "RI-OPERAND-1");
        String b = field(request, "RI-OPERAND-2");
        String op = field(request, "RI-OPERATION");
        if (a != null) {
            operand1 = a.trim();
        }
        if (b != null) {
            operand2 = b.trim();
        }
        if (op != null && !op.isEmpty()) {
            operation = op.substring(0, 1);
        }
        long result = JavaReckoning.result(operand1, operation, operand2);
        boolean overflow = JavaReckoning.overflows(result);
        return new StringBuilder(256).append("<RECKONER-INTERFACE><RI-OPERAND-1>").append(operand1)
                .append("</RI-OPERAND-1><RI-OPERAND-2>").append(operand2)
                .append("</RI-OPERAND-2><RI-OPERATION>").append(operation)
                .append("</RI-OPERATION><RI-RESULT>").append(overflow ? 0 : result)
                .append("</RI-RESULT><RI-RESULT-MESSAGE>")
                .append(JavaReckoning.message(overflow))
                .append("</RI-RESULT-MESSAGE></RECKONER-INTERFACE>").toString();
    }

    private static String field(String request, String name) {
        String open = "<" + name + ">";
        int start = request.indexOf(open);
        if (start < 0) {
            return null;
        }
        start += open.length();
        int end = request.indexOf("</" + name + ">", start);
        return end < 0 ? null : request.substring(start, end);
    }
}
