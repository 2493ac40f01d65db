package ostrakon;

/**
 * What the pure Java rows compute from the fields' texts, as the library
 * does: the operation on the two 32-bit operands, 0 for another operation,
 * and an overflow where the result's magnitude reaches 10^18.
 */
final class JavaReckoning {
    private static final long LIMIT = 1_000_000_000_000_000_000L;

    private JavaReckoning() {}

    static long result(String operand1, String operation, String operand2) {
        long a = Integer.parseInt(operand1);
        long b = Integer.parseInt(operand2);
        return switch (operation) {
            case "+" -> a + b;
            case "-" -> a - b;
            case "*" -> a * b;
            default -> 0;
        };
    }

    static boolean overflows(long result) {
        return Math.abs(result) >= LIMIT;
    }

    static String message(boolean overflow) {
        return overflow ? "Numeric overflow occurred" : "Completed successfully";
    }
}
