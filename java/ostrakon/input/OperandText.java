package ostrakon.input;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * An operand as a person typed it, read as the library reads an operand's
 * text: the same texts are numbers, with the same values. The library counts
 * any other text as 0, so the calculators refuse it rather than send it, and
 * say why a number is read as another value than the one typed.
 */
public final class OperandText {
    public static final String NOT_A_NUMBER = "not a number";
    public static final String EMPTY = "empty";

    /**
     * White space (space, tab, line feed, carriage return), a sign and white
     * space, then digits with a fraction or a fraction alone, then white space.
     * Only ASCII digits count.
     */
    private static final Pattern NUMBER = Pattern.compile(
            "[ \t\r\n]*([+-]?)[ \t\r\n]*(?:([0-9]+)(?:\\.([0-9]*))?|\\.([0-9]+))[ \t\r\n]*");
    private static final Pattern BLANK = Pattern.compile("[ \t\r\n]*");
    private static final Pattern NONZERO = Pattern.compile(".*[1-9].*");
    /** More digits than this, leading zeros aside, are beyond any 32-bit value. */
    private static final int MOST_DIGITS = 10;

    private final boolean number;
    private final boolean empty;
    private final int value;
    private final boolean clamped;
    private final boolean cut;

    private OperandText(boolean number, boolean empty, int value, boolean clamped, boolean cut) {
        this.number = number;
        this.empty = empty;
        this.value = value;
        this.clamped = clamped;
        this.cut = cut;
    }

    public static OperandText read(String text) {
        Matcher m = NUMBER.matcher(text);
        if (!m.matches()) {
            return new OperandText(false, BLANK.matcher(text).matches(), 0, false, false);
        }
        boolean negative = m.group(1).equals("-");
        String whole = stripLeadingZeros(m.group(2) == null ? "" : m.group(2));
        String fraction = m.group(3) != null ? m.group(3) : m.group(4);
        boolean cut = fraction != null && NONZERO.matcher(fraction).matches();
        long magnitude = whole.length() > MOST_DIGITS ? Long.MAX_VALUE : whole.isEmpty() ? 0 : Long.parseLong(whole);
        long signed = negative ? -magnitude : magnitude;
        int value = (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, signed));
        return new OperandText(true, false, value, value != signed, cut);
    }

    private static String stripLeadingZeros(String digits) {
        int first = 0;
        while (first < digits.length() && digits.charAt(first) == '0') {
            first++;
        }
        return digits.substring(first);
    }

    /** Whether the library reads the text as a number; when it is not, it reads 0. */
    public boolean isNumber() {
        return number;
    }

    /** The text is empty or white space alone, which is not a number either. */
    public boolean isEmpty() {
        return empty;
    }

    /** The value the library reads: 0 for a text that is not a number. */
    public int value() {
        return value;
    }

    /** The number is beyond the 32-bit range and read as the nearest bound. */
    public boolean clamped() {
        return clamped;
    }

    /** The number has a fraction that is not zero, cut toward zero. */
    public boolean cut() {
        return cut;
    }

    /**
     * What a person should know of the reading: that the text is empty or not
     * a number, or why the number is read as another value; empty when it is
     * read as typed.
     */
    public String note() {
        if (!number) {
            return empty ? EMPTY : NOT_A_NUMBER;
        }
        if (clamped) {
            return "read as " + value + ": beyond the 32-bit range";
        }
        if (cut) {
            return "read as " + value + ": the fraction is cut";
        }
        return "";
    }
}
