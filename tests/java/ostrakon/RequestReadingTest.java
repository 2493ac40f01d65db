package ostrakon;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The JNI entry reads a request into the exchange buffer as the JVM's own
 * conversion gives it, byte for byte, whichever of its two readings it uses,
 * and finds a request too long exactly when those bytes are more than the
 * buffer holds. What the buffer holds behind a request changes no answer.
 */
class RequestReadingTest {
    private static final int BUFFER_SIZE = 32_767;
    private static final int PIECE_UNITS = 2_048;

    /** Each of the readings against the JVM's bytes. */
    private static void assertReadAsTheJvm(String text) {
        byte[] jvm = RequestProbe.jvmBytes(text);
        for (int reading : new int[] {RequestProbe.UTF16_PIECES, RequestProbe.JVM_CONVERSION}) {
            byte[] read = RequestProbe.readRequest(text, reading);
            String what = "reading " + reading + ", " + text.length() + " units, " + jvm.length + " bytes";
            if (jvm.length > BUFFER_SIZE) {
                assertNull(read, what);
            } else {
                assertArrayEquals(jvm, read, what);
            }
        }
    }

    /** A unit of each kind: ASCII, U+0000, two and three bytes, a pair, lone and reversed halves. */
    private static String unit(Random random) {
        return switch (random.nextInt(9)) {
            case 0, 1, 2 -> String.valueOf((char) (1 + random.nextInt(0x7F)));
            case 3 -> "\u0000";
            case 4 -> String.valueOf((char) (0x80 + random.nextInt(0x780)));
            case 5 -> String.valueOf((char) (0x800 + random.nextInt(0xD800 - 0x800)));
            case 6 -> new String(Character.toChars(0x10000 + random.nextInt(0x100000)));
            case 7 -> String.valueOf((char) (0xD800 + random.nextInt(0x800)));
            default -> "\uDC00\uD800";
        };
    }

    /** Runs of ASCII of any length between the other kinds, up to the given number of units. */
    private static String randomText(Random random, int units) {
        StringBuilder text = new StringBuilder(units + 2);
        while (text.length() < units) {
            int run = random.nextInt(3) == 0 ? random.nextInt(64) : 0;
            for (int i = 0; i < run && text.length() < units; i++) {
                text.append((char) (0x20 + random.nextInt(0x5F)));
            }
            text.append(unit(random));
        }
        return text.toString();
    }

    @Test
    void randomStringsReadAsTheJvmConvertsThem() {
        Random random = new Random(20);
        for (int i = 0; i < 600; i++) {
            int units = switch (i % 4) {
                case 0 -> random.nextInt(64);
                case 1 -> random.nextInt(4 * PIECE_UNITS);
                case 2 -> BUFFER_SIZE / 3 - 40 + random.nextInt(80);
                default -> random.nextInt(BUFFER_SIZE + 200);
            };
            assertReadAsTheJvm(randomText(random, units));
        }
    }

    /** Every byte count around the buffer's end, the last character of one, two, three or six bytes. */
    static Stream<Arguments> lengthsAroundTheEnd() {
        List<Arguments> cases = new ArrayList<>();
        for (String last : new String[] {"x", "\u00e9", "\u0000", "\u20ac", "\ud83d\ude00", "\udc00", "\uffff"}) {
            int lastBytes = RequestProbe.jvmBytes(last).length;
            for (int bytes = BUFFER_SIZE - 7; bytes <= BUFFER_SIZE + 7; bytes++) {
                cases.add(Arguments.of("x".repeat(bytes - lastBytes) + last));
                cases.add(Arguments.of(last + "x".repeat(bytes - lastBytes)));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest
    @MethodSource
    void lengthsAroundTheEnd(String text) {
        assertReadAsTheJvm(text);
    }

    /**
     * Three-byte characters around the most units the JVM's conversion is
     * given at once, and a pair across two pieces of UTF-16.
     */
    @ParameterizedTest
    @ValueSource(ints = {BUFFER_SIZE / 3 - 1, BUFFER_SIZE / 3, BUFFER_SIZE / 3 + 1, BUFFER_SIZE / 3 + 2})
    void wideCharactersAroundTheOnePassLimit(int units) {
        assertReadAsTheJvm("\u20ac".repeat(units));
        assertReadAsTheJvm("\u20ac".repeat(units - 1) + "a");
        assertReadAsTheJvm("a".repeat(PIECE_UNITS - 1) + "\ud83d\ude00" + "\u20ac".repeat(units - PIECE_UNITS));
    }

    @Test
    void aCharacterOfEachKindAtEveryPlaceInAnAsciiRun() {
        for (String other : new String[] {"\u0000", "\u007f", "\u0080", "\u07ff", "\u0800", "\ud800", "\udfff",
                "\uffff", "\u00ff"}) {
            for (int before = 0; before < 40; before++) {
                assertReadAsTheJvm("a".repeat(before) + other + "b".repeat(40 - before));
            }
        }
    }

    /** JDK 17 reports JNI 10; later JVMs a later version. */
    @Test
    void theReadingChosenForThisJvm() {
        int feature = Runtime.version().feature();
        assertEquals(feature <= 17 ? RequestProbe.UTF16_PIECES : RequestProbe.JVM_CONVERSION,
                RequestProbe.fastestReading());
    }

    /** A request from a seeded generator: whole or partial, padded, cut short or broken. */
    private static String generatedRequest(Random random) {
        StringBuilder fields = new StringBuilder();
        String[] operands = {"0", "-1", " 42 ", "7.9", "2147483647", "-2147483648", "99999999999", "1&#50;", "x", ""};
        String[] operations = {"+", "-", "*", "/", "&lt;", "\u00e9", "\n", ""};
        int kind = random.nextInt(4);
        if (kind != 1) {
            fields.append("<RI-OPERAND-1>").append(random.nextBoolean() ? Integer.toString(random.nextInt())
                    : operands[random.nextInt(operands.length)]).append("</RI-OPERAND-1>");
        }
        if (kind != 2) {
            fields.append("<RI-OPERAND-2>").append(operands[random.nextInt(operands.length)]).append("</RI-OPERAND-2>");
        }
        if (kind != 3) {
            fields.append("<RI-OPERATION>").append(operations[random.nextInt(operations.length)])
                    .append("</RI-OPERATION>");
        }
        int size = switch (random.nextInt(4)) {
            case 0 -> BUFFER_SIZE - 24 + random.nextInt(48);
            case 1 -> random.nextInt(4096);
            default -> 0;
        };
        String[] pads = {"text ", "\u00e9", "\u20ac", "\ud83d\ude00", "<!-- c -->", "<PAD a=\"1\">p</PAD>"};
        String pad = pads[random.nextInt(pads.length)];
        int room = Math.max(0, size - fields.length() - 51);
        String padding = "<PAD>" + pad.repeat(room / Math.max(1, RequestProbe.jvmBytes(pad).length)) + "</PAD>";
        String request = "<RECKONER-INTERFACE>" + (random.nextBoolean() ? padding + fields : fields + padding)
                + "</RECKONER-INTERFACE>";
        return switch (random.nextInt(8)) {
            case 0 -> request.substring(0, random.nextInt(request.length() + 1));
            case 1 -> {
                int at = random.nextInt(request.length() + 1);
                String[] faults = {"<", "</X>", "<!DOCTYPE R>", "\u0000", "\ud800", "\udc00\ud800"};
                yield request.substring(0, at) + faults[random.nextInt(faults.length)] + request.substring(at);
            }
            default -> request;
        };
    }

    /**
     * Each generated request is answered as XML2CALC answers it over a fresh
     * zero-filled buffer, whether the thread's buffer was filled with markup
     * before the call or holds what the requests before it left. XML2CALC's
     * answer is taken first; the entry's call repeats the request on the
     * state it left, and a request leaves the same state when it comes twice.
     */
    @Test
    void whatTheBufferHoldsBehindARequestChangesNoAnswer() {
        byte[] markup = "<RI-OPERAND-1>7</RI-OPERAND-1><RI-OPERATION>*</RI-OPERATION></RI-OPERAND-2><!--"
                .repeat(420).substring(0, BUFFER_SIZE + 1).getBytes(java.nio.charset.StandardCharsets.US_ASCII);
        byte[] nothing = new byte[0];
        Random random = new Random(4097);
        for (int i = 0; i < 4097; i++) {
            String request = generatedRequest(random);
            String expected = RequestProbe.freshAnswer(RequestProbe.jvmBytes(request));
            assertEquals(expected, RequestProbe.reckonOver(request, i % 2 == 0 ? markup : nothing), "request " + i);
        }
    }
}
