package ostrakon;

/** The sizes of characters in the JVM's modified UTF-8, the bytes the library reads. */
final class ModifiedUtf8 {
    private ModifiedUtf8() {}

    /** U+0000 takes two bytes, as every character up to U+07FF beyond ASCII; each surrogate half three. */
    static int bytes(char c) {
        if (c != 0 && c < 0x80) {
            return 1;
        }
        return c < 0x800 ? 2 : 3;
    }

    static long length(String text) {
        long length = 0;
        for (int i = 0; i < text.length(); i++) {
            length += bytes(text.charAt(i));
        }
        return length;
    }
}
