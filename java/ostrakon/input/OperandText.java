package ostrakon.input;

/**
 * An operand as a person typed it, read as the library reads an operand's
 * text: the same texts are numbers, with the same values. The library counts
 * any other text as 0, so the calculators refuse it rather than send it, and
 * say why a number is read as another value than the one typed.
 */
public final class OperandText {
    public static final String NOT_A_NUMBER = "not a number";
    public static final String EMPTY = "empty";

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

    /**
     * Reads white space (space, tab, line feed, carriage return), a sign and
     * white space, then digits with a fraction or a fraction alone, then white
     * space; only ASCII digits count. Scanned by hand: a regular expression
     * would cost a command's start several milliseconds.
     */
    public static OperandText read(String text) {
        int at = skipBlanks(text, 0);
        boolean negative = false;
        if (at < text.length() && (text.charAt(at) == '+' || text.charAt(at) == '-')) {
            negative = text.charAt(at) == '-';
            at = skipBlanks(text, at + 1);
        }
        int wholeStart = at;
        at = skipDigits(text, at);
        String whole = stripLeadingZeros(text.substring(wholeStart, at));
        boolean digits = at > wholeStart;
        boolean cut = false;
        if (at < text.length() && text.charAt(at) == '.') {
            int fractionStart = at + 1;
            at = skipDigits(text, fractionStart);
            digits |= at > fractionStart;
            cut = hasNonZero(text, fractionStart, at);
        }
        if (!digits || skipBlanks(text, at) != text.length()) {
            return new OperandText(false, skipBlanks(text, 0) == text.length(), 0, false, false);
        }
        long magnitude = whole.length() > MOST_DIGITS ? Long.MAX_VALUE : whole.isEmpty() ? 0 : Long.parseLong(whole);
        long signed = negative ? -magnitude : magnitude;
        int value = (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, signed));
        return new OperandText(true, false, value, value != signed, cut);
    }

    private static int skipBlanks(String text, int at) {
        while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) {
            at++;
        }
        return at;
    }

    private static int skipDigits(String text, int at) {
        while (at < text.length() && text.charAt(at) >= '0' && text.charAt(at) <= '9') {
            at++;
        }
        return at;
    }

    private static boolean hasNonZero(String digits, int from, int to) {
        for (int i = from; i < to; i++) {
            if (digits.charAt(i) != '0') {
                return true;
            }
        }
        return false;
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
