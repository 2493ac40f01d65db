package ostrakon;

import java.math.BigInteger;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * An operand as the person typed it. The library reads any text and counts
 * what is not a number as 0, so the calculator decides here whether the text
 * is a number at all, and explains afterwards why the library read a
 * different value from the one typed.
 */
final class OperandText {
    static final String NOT_A_NUMBER = "not a number";

    /** The form the library reads: white space, a sign, white space, digits, a fraction, white space. */
    private static final Pattern NUMBER =
            Pattern.compile("[ \t\r\n]*([+-]?)[ \t\r\n]*([0-9]+)(?:\\.([0-9]*))?[ \t\r\n]*");
    private static final BigInteger INT_MIN = BigInteger.valueOf(Integer.MIN_VALUE);
    private static final BigInteger INT_MAX = BigInteger.valueOf(Integer.MAX_VALUE);

    private OperandText() {}

    static boolean isNumber(String text) {
        return NUMBER.matcher(text).matches();
    }

    /**
     * Why the library read {@code read} from a number typed as {@code text}; empty
     * when it read the value typed.
     */
    static String hint(String text, int read) {
        Matcher number = NUMBER.matcher(text);
        if (!number.matches()) {
            return NOT_A_NUMBER;
        }
        BigInteger whole = new BigInteger(number.group(1) + number.group(2));
        String fraction = number.group(3);
        if (whole.compareTo(INT_MIN) < 0 || whole.compareTo(INT_MAX) > 0) {
            return "read as " + read + ": beyond the 32-bit range";
        }
        if (fraction != null && fraction.matches(".*[1-9].*")) {
            return "read as " + read + ": the fraction is cut";
        }
        if (whole.intValue() != read) {
            return "read as " + read;
        }
        return "";
    }
}
