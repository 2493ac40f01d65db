package ostrakon;

import static ostrakon.Documents.REJECTED;
import static ostrakon.Documents.request;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The typed door against the native method: for the same string from the
 * same state, the same response and the same state left behind, or the same
 * rejection; and the answer read from its record as the document says.
 */
class DoorTest {
    private static final int BUFFER_SIZE = 32_767;
    /** Sets nothing, so its response shows the inputs the state holds. */
    private static final String SETS_NOTHING = "<R/>";
    private static final String HEAD = "<RECKONER-INTERFACE>";
    private static final String FIELDS = "<RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
            + "<RI-OPERATION>*</RI-OPERATION>";
    private static final String TAIL = "</RECKONER-INTERFACE>";

    /** More than the calls a JVM of release 22 on makes through JNI before its foreign functions serve. */
    private static final int FIRST_CALLS = 4096;

    private final Reckoner reckoner = new Reckoner();

    /** So that on release 22 on the door compared with the native method is the foreign one. */
    @BeforeAll
    static void pastTheFirstCalls() {
        Reckoner reckoner = new Reckoner();
        for (int i = 0; i < FIRST_CALLS; i++) {
            reckoner.compute(i, Operation.ADD, 1);
        }
    }

    /** What one way of calling left: the response, or null for a rejection, and the state after it. */
    private static final class Outcome {
        final String response;
        final String stateAfter;

        Outcome(String response, String stateAfter) {
            this.response = response;
            this.stateAfter = stateAfter;
        }
    }

    private void knownState() {
        reckoner.compute(-7, Operation.SUBTRACT, 3);
    }

    private Outcome byNativeMethod(String request) {
        knownState();
        String response = reckoner.reckonerXmlInterface(request);
        return new Outcome(response.equals(REJECTED) ? null : response, reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    private Outcome byRespond(String request) {
        knownState();
        String response;
        try {
            Answer answer = reckoner.respond(request);
            response = answer.document();
            assertReadsAsItsDocument(answer);
        } catch (RejectedRequestException e) {
            response = null;
        }
        return new Outcome(response, reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    /** The JNI door itself, which on release 22 on serves only the first calls. */
    private Outcome byJniDoor(String request) {
        knownState();
        byte[] record = JniDoor.respond(request);
        return new Outcome(record == null ? null : new Answer(record).document(),
                reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    private static void assertReadsAsItsDocument(Answer answer) {
        DocumentFields fields = new DocumentFields(answer.document());
        assertEquals(fields.operand1, answer.operand1());
        assertEquals(fields.operand2, answer.operand2());
        assertEquals(fields.operationText, answer.operationText());
        assertEquals(fields.result, answer.result());
        assertEquals(fields.message, answer.message());
    }

    private void assertSameAsTheNativeMethod(String request) {
        Outcome expected = byNativeMethod(request);
        Outcome typed = byRespond(request);
        String shown = request.length() > 200 ? request.substring(0, 200) + "... (" + request.length() + " units)"
                : request;
        assertEquals(expected.response, typed.response, () -> "the response to " + shown);
        assertEquals(expected.stateAfter, typed.stateAfter, () -> "the state after " + shown);
        Outcome jni = byJniDoor(request);
        assertEquals(expected.response, jni.response, () -> "the JNI door's response to " + shown);
        assertEquals(expected.stateAfter, jni.stateAfter, () -> "the state after the JNI door's " + shown);
    }

    /** Text in every place a request has it: the operation, an operand, other content, a comment, an attribute. */
    private static List<String> inEveryPlace(String text) {
        List<String> requests = new ArrayList<>();
        requests.add(request("5", text, "6"));
        requests.add(request(text, "+", "6"));
        requests.add(request("5", "+", "6" + text));
        requests.add(HEAD + "<NOTE>" + text + "</NOTE>" + FIELDS + TAIL);
        requests.add(HEAD + "<!--" + text + "-->" + FIELDS + TAIL);
        requests.add(HEAD + "<NOTE a=\"" + text + "\"/>" + FIELDS + TAIL);
        requests.add(HEAD + "<RI-OPERATION>" + text);
        requests.add(text + HEAD + FIELDS + TAIL);
        return requests;
    }

    static Stream<String> characters() {
        return Stream.of(
                "+", "&amp;", "&lt;", "\t", "/", "\u007f",
                // two, three and four bytes of UTF-8
                "\u00e9", "\u07ff", "\u0800", "\u20ac", "\uffff", "\ud83d\ude00",
                // the first and last beyond ASCII held in one byte, and units whose low byte is a digit or '<'
                "\u0080", "\u00ff", "\u0135", "\u013c",
                // the character the JVM writes as C0 80
                "\u0000",
                // surrogate halves alone, and a pair in the wrong order
                "\ud83d", "\ude00", "\ude00\ud83d", "a\udbffb");
    }

    @ParameterizedTest
    @MethodSource("characters")
    void everyCharacterInEveryPlace(String text) {
        for (String request : inEveryPlace(text)) {
            assertSameAsTheNativeMethod(request);
        }
    }

    @ParameterizedTest
    @MethodSource("characters")
    void onePrecedingFieldAloneCarriesOver(String operation) {
        assertSameAsTheNativeMethod(HEAD + "<RI-OPERATION>" + operation + "</RI-OPERATION>" + TAIL);
        assertSameAsTheNativeMethod(HEAD + "<RI-OPERAND-2>" + operation + "</RI-OPERAND-2>" + TAIL);
        assertSameAsTheNativeMethod("<RECKONER-INTERFACE><RI-OPERAND-1>99</RI-OPERAND-1>" + operation);
    }

    /** A request of exactly `bytes` bytes of modified UTF-8, the last character of the padding `last`. */
    private static String sized(int bytes, String last) {
        int room = bytes - HEAD.length() - FIELDS.length() - TAIL.length() - "<!---->".length();
        int lastBytes = (int) ModifiedUtf8.length(last);
        StringBuilder padding = new StringBuilder();
        for (int i = 0; i < room - lastBytes; i++) {
            padding.append('x');
        }
        String request = HEAD + "<!--" + padding + last + "-->" + FIELDS + TAIL;
        assertEquals(bytes, ModifiedUtf8.length(request));
        return request;
    }

    @Test
    void bothSidesOfTheBuffersSize() {
        for (String last : new String[] {"x", "\u00e9", "\u20ac", "\ud83d\ude00", "\u0000"}) {
            int bytes = (int) ModifiedUtf8.length(last);
            for (int size : new int[] {BUFFER_SIZE - 1, BUFFER_SIZE, BUFFER_SIZE + 1, BUFFER_SIZE + bytes}) {
                assertSameAsTheNativeMethod(sized(size, last));
            }
        }
        String units = "<R>" + "x".repeat(BUFFER_SIZE - 7) + "</R>";
        assertSameAsTheNativeMethod(units);
        assertSameAsTheNativeMethod(units + " ");
        assertSameAsTheNativeMethod("\u00e9".repeat(BUFFER_SIZE / 2 + 1));
    }

    @Test
    void seededRandomStrings() {
        Random random = new Random(28);
        String[] pieces = {"<RI-OPERAND-1>", "</RI-OPERAND-1>", "<RI-OPERATION>", "</RI-OPERATION>", "<!--",
            "-->", "&amp;", "&#", ";", "<?", "?>", "<![CDATA[", "]]>", "=\"", " "};
        for (int i = 0; i < 400; i++) {
            StringBuilder text = new StringBuilder();
            int length = random.nextInt(i % 50 == 0 ? 40_000 : 60);
            while (text.length() < length) {
                switch (random.nextInt(6)) {
                    case 0 -> text.append(pieces[random.nextInt(pieces.length)]);
                    case 1 -> text.append((char) random.nextInt(0x80));
                    case 2 -> text.append((char) random.nextInt(0x10000));
                    case 3 -> text.appendCodePoint(0x10000 + random.nextInt(0x100000));
                    default -> text.append((char) ('0' + random.nextInt(10)));
                }
            }
            String middle = text.toString();
            assertSameAsTheNativeMethod(middle);
            assertSameAsTheNativeMethod(HEAD + "<RI-OPERAND-1>" + middle + "</RI-OPERAND-1>" + TAIL);
        }
    }

    static Stream<Arguments> computed() {
        int min = Integer.MIN_VALUE;
        int max = Integer.MAX_VALUE;
        return Stream.of(Arguments.of(12, Operation.ADD, 30), Arguments.of(min, Operation.SUBTRACT, max),
                Arguments.of(max, Operation.ADD, max), Arguments.of(min, Operation.MULTIPLY, min),
                Arguments.of(2_000_000_000, Operation.MULTIPLY, 2_000_000_000), Arguments.of(-1, Operation.MULTIPLY, 0),
                Arguments.of(999_999_999, Operation.MULTIPLY, 1_000_000_001));
    }

    @ParameterizedTest
    @MethodSource("computed")
    void computeAnswersAsItsDocument(int operand1, Operation operation, int operand2) {
        knownState();
        String expected = reckoner.reckonerXmlInterface(Reckoner.request(operand1, operation, operand2));
        String stateAfterDocument = reckoner.reckonerXmlInterface(SETS_NOTHING);
        knownState();
        Answer answer = reckoner.compute(operand1, operation, operand2);
        assertEquals(expected, answer.document());
        assertReadsAsItsDocument(answer);
        assertEquals(stateAfterDocument, reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    @Test
    void theForeignFunctionAndJniDoorsGiveTheSameRecords() {
        for (String request : inEveryPlace("\u00e9")) {
            knownState();
            byte[] byDoor = Door.respond(request);
            knownState();
            byte[] byJni = JniDoor.respond(request);
            assertEquals(byJni == null, byDoor == null, request);
            if (byJni != null) {
                assertArrayEquals(byJni, byDoor, request);
            }
        }
        assertArrayEquals(JniDoor.compute(-5, '*', 9), Door.compute(-5, '*', 9));
    }

    @Test
    void answersWithUnequalRecordsAreEqualWhenTheirDocumentsAre() {
        // Each operation's first byte is kept, and neither can be shown but as U+FFFD.
        Answer e = reckoner.respond(request("1", "\u00e9", "2"));
        Answer a = reckoner.respond(request("1", "\u0101", "2"));
        Answer other = reckoner.respond(request("1", "\u0101", "3"));
        assertEquals(e.document(), a.document());
        assertEquals(e, a);
        assertEquals(e.hashCode(), a.hashCode());
        assertNotEquals(a, other);
        assertEquals(reckoner.compute(12, Operation.ADD, 30), reckoner.respond(request("12", "+", "30")));
        assertEquals("1 \ufffd 2 = 0 (Completed successfully)", e.toString());
    }

    @Test
    void theDocumentIsMadeOnceAndKept() {
        Answer answer = reckoner.compute(2_000_000_000, Operation.MULTIPLY, 2_000_000_000);
        assertTrue(answer.overflowed());
        assertEquals(Answer.OVERFLOW_MESSAGE, answer.message());
        assertTrue(answer.document() == answer.document());
    }

    @Test
    void theJniMethodsRefuseWhatTheyCannotTake() {
        byte[] record = new byte[Record.SIZE];
        char[] units = "<R/>".toCharArray();
        int refused = 2;
        assertEquals(refused, Reckoner.respondUnits(units, -1, record));
        assertEquals(refused, Reckoner.respondUnits(null, 0, record));
        assertThrows(ArrayIndexOutOfBoundsException.class,
                () -> Reckoner.respondUnits(units, units.length, new byte[Record.SIZE - 1]));
        assertEquals(refused, Reckoner.computeFields(1, 2, '+', null));
        assertEquals(JniDoor.ACCEPTED, Reckoner.respondUnits(units, units.length, record));
        // Too many units to read: rejected unread, whatever the array holds.
        assertEquals(JniDoor.REJECTED, Reckoner.respondUnits(units, BUFFER_SIZE + 1, record));
        assertEquals(null, Reckoner.responseDocument(new byte[Record.SIZE + 1]));
    }

    /** Short arrays are read by the copying calls, which check the count; long ones by a region, checked first. */
    @Test
    void aCountPastTheArraysEndReadsNothing() {
        char[] few = SETS_NOTHING.toCharArray();
        char[] many = (HEAD + "<!--" + "x".repeat(2000) + "-->" + TAIL).toCharArray();
        char[] lastUnitMarked = (SETS_NOTHING + "\uffff").toCharArray();
        byte[] record = new byte[Record.SIZE];
        knownState();
        String before = reckoner.reckonerXmlInterface(SETS_NOTHING);
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> Reckoner.respondUnits(few, few.length + 1, record));
        assertEquals(2, Reckoner.respondUnits(many, many.length + 1, record));
        assertEquals(before, reckoner.reckonerXmlInterface(SETS_NOTHING));
        // A request may end with the unit the copy's check marks the piece with.
        assertEquals(JniDoor.REJECTED, Reckoner.respondUnits(lastUnitMarked, lastUnitMarked.length, record));
        assertEquals(before, reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    @Test
    void aStringShorterThanItsCountReadsNothing() {
        byte[] record = new byte[Record.SIZE];
        knownState();
        String before = reckoner.reckonerXmlInterface(SETS_NOTHING);
        int outcome;
        try {
            outcome = Reckoner.respondString(SETS_NOTHING, SETS_NOTHING.length() + 1, record);
        } catch (StringIndexOutOfBoundsException e) {
            outcome = 2;
        }
        // On a JVM whose string calls are dear the library reads no string at all.
        assertTrue(outcome == 2 || outcome == JniDoor.SEND_THE_UNITS, "outcome " + outcome);
        assertEquals(before, reckoner.reckonerXmlInterface(SETS_NOTHING));
    }

    @Test
    void eachThreadHasAnArrayOfItsOwn() throws InterruptedException {
        char[] mine = ThreadUnits.of("<mine/>");
        char[][] theirs = new char[1][];
        Thread other = new Thread(() -> theirs[0] = ThreadUnits.of("<theirs/>"));
        other.start();
        other.join();
        assertNotSame(mine, theirs[0]);
        assertEquals("<mine/>", new String(mine, 0, 7));
        assertTrue(ThreadUnits.of("<again/>") == mine);
        char[] grown = ThreadUnits.of("x".repeat(BUFFER_SIZE));
        assertEquals(BUFFER_SIZE, grown.length);
        assertTrue(ThreadUnits.of("x".repeat(BUFFER_SIZE + 1)) == grown);
    }

    @Test
    void theRecordsLayoutIsTheHeaders() throws IOException {
        String header = new String(Files.readAllBytes(Paths.get(System.getProperty("ostrakon.test.header"))),
                StandardCharsets.UTF_8);
        assertEquals(Record.SIZE, defined(header, "OSTRAKON_RECORD_SIZE"));
        assertEquals(Record.OPERAND_1, defined(header, "OSTRAKON_RI_OPERAND_1"));
        assertEquals(Record.OPERAND_2, defined(header, "OSTRAKON_RI_OPERAND_2"));
        assertEquals(Record.OPERATION, defined(header, "OSTRAKON_RI_OPERATION"));
        assertEquals(Record.RESULT, defined(header, "OSTRAKON_RI_RESULT"));
        assertEquals(Record.MESSAGE, defined(header, "OSTRAKON_RI_RESULT_MESSAGE"));
        assertEquals(Record.MESSAGE_WIDTH, defined(header, "OSTRAKON_RI_RESULT_MESSAGE_WIDTH"));
        assertEquals(ThreadUnits.MOST, defined(header, "OSTRAKON_EXCHANGE_BUFFER_SIZE"));
    }

    private static int defined(String header, String name) {
        Matcher m = Pattern.compile("#define " + name + " +([0-9]+)").matcher(header);
        assertTrue(m.find(), name);
        return Integer.parseInt(m.group(1));
    }
}
