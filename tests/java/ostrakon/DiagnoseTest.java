package ostrakon;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.UTFDataFormatException;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;

/**
 * The host's second native method, diagnose: the library's parser on the
 * request as the JNI entry reads it, with none of the lasting state touched.
 * The W3C xmltest cases come from the folder the system property
 * ostrakon.test.xmltest names.
 */
class DiagnoseTest {
    private static final int CODE_SHIFT = 16;

    private final Reckoner reckoner = new Reckoner();

    /**
     * Every not-well-formed case is rejected, and diagnose names its fault at
     * an offset inside the document; but for the one whose bytes no string
     * can hold, a character beyond U+10FFFF.
     */
    @Test
    void everyNotWellFormedCaseIsNamedWithItsPlace() throws IOException {
        List<Path> cases = notWellFormedCases();
        assertTrue(cases.size() > 180, "found " + cases.size() + " cases");
        List<String> noString = new ArrayList<>();
        for (Path path : cases) {
            String document = decoded(Files.readAllBytes(path));
            if (document == null) {
                noString.add(path.getParent().getFileName() + "/" + path.getFileName());
                continue;
            }
            String name = path.toString();
            assertEquals(Documents.REJECTED, reckoner.reckonerXmlInterface(document), name);
            long verdict = Reckoner.diagnose(document);
            int code = (int) (verdict >>> CODE_SHIFT) & 0xFF;
            assertTrue(verdict >= 0 && code > 0 && code < Diagnosis.FAULT_NAMES.length, name + ": " + verdict);
            assertTrue((verdict & 0xFFFF) <= ModifiedUtf8.length(document), name);
            RejectedRequestException e = Diagnosis.rejection(document, verdict);
            assertEquals(Diagnosis.FAULT_NAMES[code], e.fault(), name);
            assertTrue(e.offset() >= 0 && e.offset() <= document.length(), name + ": " + e.offset());
            assertTrue(e.getMessage().startsWith(e.fault() + " at line " + e.line() + ", column " + e.column()),
                    name + ": " + e.getMessage());
        }
        assertEquals(Collections.singletonList("sa/170.xml"), noString);
    }

    /** diagnose leaves the record alone: a later request that omits every field sees the earlier one's values. */
    @Test
    void diagnoseTouchesNoLastingState() {
        reckoner.compute(5, Operation.MULTIPLY, 6);
        String sets = "<RECKONER-INTERFACE><RI-OPERAND-1>99</RI-OPERAND-1><RI-OPERAND-2>1</RI-OPERAND-2>"
                + "<RI-OPERATION>+</RI-OPERATION></WRONG>";
        assertNotEquals(0, Reckoner.diagnose(sets));
        assertEquals(0, Reckoner.diagnose(Documents.request("7", "-", "2")));
        Answer after = reckoner.respond("<RECKONER-INTERFACE/>");
        assertEquals(5, after.operand1());
        assertEquals(6, after.operand2());
        assertEquals(30, after.result());
    }

    @Test
    void aRequestOverTheLimitIsNotParsed() {
        String longest = "<a>" + repeat('x', Diagnosis.MAX_REQUEST_BYTES - 7) + "</a>";
        assertEquals(0, Reckoner.diagnose(longest));
        assertEquals(Diagnosis.TOO_LONG, Reckoner.diagnose(longest + " "));
        assertEquals(Diagnosis.TOO_LONG, Reckoner.diagnose(repeat('\u20ac', 11_000)));
    }

    private static List<Path> notWellFormedCases() throws IOException {
        Path folder = Paths.get(System.getProperty("ostrakon.test.xmltest"), "not-wf");
        try (Stream<Path> files = Files.walk(folder)) {
            return files.filter(p -> p.toString().endsWith(".xml")).sorted().collect(Collectors.toList());
        }
    }

    /**
     * The document as a host would hold it: UTF-16 by its byte-order mark,
     * else UTF-8; where that fails, modified UTF-8, whose three-byte form of
     * a surrogate half (the only bytes of the cases that are no UTF-8) a
     * string holds as that half alone; null when neither decodes.
     */
    private static String decoded(byte[] bytes) throws IOException {
        boolean utf16 = bytes.length >= 2 && ((bytes[0] == (byte) 0xFE && bytes[1] == (byte) 0xFF)
                || (bytes[0] == (byte) 0xFF && bytes[1] == (byte) 0xFE));
        if (utf16) {
            return new String(bytes, StandardCharsets.UTF_16);
        }
        try {
            return StandardCharsets.UTF_8.newDecoder().decode(ByteBuffer.wrap(bytes)).toString();
        } catch (CharacterCodingException e) {
            ByteArrayOutputStream prefixed = new ByteArrayOutputStream();
            new DataOutputStream(prefixed).writeShort(bytes.length);
            prefixed.write(bytes);
            try {
                return new DataInputStream(new ByteArrayInputStream(prefixed.toByteArray())).readUTF();
            } catch (UTFDataFormatException notModified) {
                return null;
            }
        }
    }

    private static String repeat(char c, int count) {
        StringBuilder text = new StringBuilder(count);
        for (int i = 0; i < count; i++) {
            text.append(c);
        }
        return text.toString();
    }
}
