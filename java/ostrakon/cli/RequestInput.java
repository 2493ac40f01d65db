package ostrakon.cli;

import java.io.IOException;
import java.io.InputStream;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CoderResult;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.Locale;
import ostrakon.Reckoner;

/**
 * The request document on standard input, read as far as the library could
 * take it and no further: a stream longer than the limit is refused after
 * its first limit + 1 bytes, whatever follows, so that an endless one costs
 * no more memory than a request. The bytes must be UTF-8: a byte that is not
 * is refused with its place, since decoding would put U+FFFD in its stead
 * and the library would compute on a changed document.
 */
final class RequestInput {
    /**
     * Each character takes at least as many bytes in modified UTF-8 as in
     * UTF-8 (U+0000 2 for 1, beyond the Basic Multilingual Plane 6 for 4), so
     * input over the limit in UTF-8 is over it as the library counts.
     */
    static final int LIMIT = Reckoner.MAX_REQUEST_BYTES;

    static final String TOO_LONG = "too long: more than the " + String.format(Locale.ROOT, "%,d", LIMIT)
            + " bytes the library reads, counted in the JVM's modified UTF-8";

    /** A request refused before it is sent; the message says why, and where when there is a place. */
    static final class Refused extends Exception {
        private static final long serialVersionUID = 1L;

        Refused(String message) {
            super(message);
        }
    }

    private RequestInput() {}

    /** The document on the stream: at most {@link #LIMIT} bytes of UTF-8. */
    static String read(InputStream in) throws IOException, Refused {
        byte[] bytes = new byte[LIMIT + 1];
        int length = 0;
        int n;
        while (length < bytes.length && (n = in.read(bytes, length, bytes.length - length)) >= 0) {
            length += n;
        }
        if (length > LIMIT) {
            throw new Refused(TOO_LONG);
        }
        return decode(bytes, length);
    }

    private static String decode(byte[] bytes, int length) throws Refused {
        CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
                .onMalformedInput(CodingErrorAction.REPORT)
                .onUnmappableCharacter(CodingErrorAction.REPORT);
        ByteBuffer in = ByteBuffer.wrap(bytes, 0, length);
        CharBuffer out = CharBuffer.allocate(length);
        CoderResult result = decoder.decode(in, out, true);
        if (!result.isError()) {
            result = decoder.flush(out);
        }
        // Through Buffer, whose flip() returns no CharBuffer on Java 8.
        ((Buffer) out).flip();
        if (result.isError()) {
            throw new Refused(notUtf8(bytes[in.position()], in.position(), out));
        }
        return out.toString();
    }

    /** The bad byte, its offset from 0, and its line and column from 1 as the text before it gives them. */
    private static String notUtf8(byte bad, int offset, CharSequence before) {
        int line = 1;
        int column = 1;
        for (int i = 0; i < before.length(); i++) {
            char c = before.charAt(i);
            if (c == '\n' || (c == '\r' && (i + 1 == before.length() || before.charAt(i + 1) != '\n'))) {
                line++;
                column = 1;
            } else if (c != '\r' && !Character.isLowSurrogate(c)) {
                column++;
            }
        }
        return String.format(Locale.ROOT, "not UTF-8: byte 0x%02X at offset %d (line %d, column %d)", bad & 0xff,
                offset, line, column);
    }
}
