package ostrakon;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Names for the loader's files that no one can foresee, made without the slow start of a secure random source. */
final class Names {
    private static final int HEX_DIGITS = 16;

    private Names() {}

    /** Eight bytes of the system's random source, or, where it has none, of the clock. */
    static long unforeseeable() {
        try (InputStream in = new FileInputStream("/dev/urandom")) {
            long bits = 0;
            for (int i = 0; i < 8; i++) {
                int b = in.read();
                if (b < 0) {
                    throw new IOException("the random source ended");
                }
                bits = bits << 8 | b;
            }
            return bits;
        } catch (IOException e) {
            // Windows: the folder is the user's own, so the name need only differ from this user's others.
            return mix(System.nanoTime() ^ System.currentTimeMillis() << 20 ^ System.identityHashCode(new Object()));
        }
    }

    /** The value as sixteen hexadecimal digits. */
    static String hex(long value) {
        String digits = Long.toHexString(value);
        StringBuilder padded = new StringBuilder(HEX_DIGITS);
        for (int i = digits.length(); i < HEX_DIGITS; i++) {
            padded.append('0');
        }
        return padded.append(digits).toString();
    }

    private static long mix(long z) {
        z = (z ^ (z >>> 30)) * 0xbf58476d1ce4e5b9L;
        z = (z ^ (z >>> 27)) * 0x94d049bb133111ebL;
        return z ^ (z >>> 31);
    }
}
