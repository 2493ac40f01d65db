package ostrakon;

/** Characters named in messages. */
final class Characters {
    private Characters() {}

    /** A printable character in quotes with its code, such as {@code '/' (U+002F)}; any other by its code alone. */
    static String describe(char c) {
        String code = String.format("U+%04X", (int) c);
        return isPrintable(c) ? "'" + c + "' (" + code + ")" : code;
    }

    /** The text as it is when every character is printable, else each character that is not by its code. */
    static String shown(String text) {
        StringBuilder shown = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (isPrintable(c)) {
                shown.append(c);
            } else {
                shown.append(String.format("U+%04X", (int) c));
            }
        }
        return shown.toString();
    }

    private static boolean isPrintable(char c) {
        return c > ' ' && !Character.isISOControl(c) && !Character.isSurrogate(c) && !Character.isWhitespace(c);
    }
}
