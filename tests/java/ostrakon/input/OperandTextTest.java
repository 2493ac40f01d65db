package ostrakon.input;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;
import ostrakon.Documents;
import ostrakon.Reckoner;

/**
 * The reading of a typed operand against the table that the library's own
 * number test reads (tests/operand_cases.txt), and against the library itself.
 */
class OperandTextTest {
    /** A case of the table: see the file's opening comment for its form. */
    record Case(int line, String text, int value, boolean clamped, boolean cut, boolean notANumber) {
        @Override
        public String toString() {
            return "line " + line + ": \"" + text + "\"";
        }
    }

    private static final Pattern CASE = Pattern.compile("\"((?:[^\"\\\\]|\\\\.)*)\"\\s+(-?[0-9]+)((?:\\s+\\S+)*)\\s*");
    private static final Pattern ESCAPE = Pattern.compile("\\\\(x[0-7][0-9a-fA-F]|[tnr\"\\\\])");

    static List<Case> table() throws IOException {
        Path file = Path.of(System.getProperty("ostrakon.test.operands"));
        List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
        List<Case> cases = new ArrayList<>();
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            Matcher m = CASE.matcher(line);
            assertTrue(m.matches(), "line " + (i + 1) + " is no case: " + line);
            List<String> words = List.of(m.group(3).trim().split("\\s+"));
            for (String word : words) {
                assertTrue(List.of("", "clamped", "cut", "not-a-number").contains(word), "unknown word " + word);
            }
            cases.add(new Case(i + 1, unescape(m.group(1)), Integer.parseInt(m.group(2)), words.contains("clamped"),
                    words.contains("cut"), words.contains("not-a-number")));
        }
        return cases;
    }

    private static String unescape(String text) {
        Matcher m = ESCAPE.matcher(text);
        StringBuilder out = new StringBuilder();
        while (m.find()) {
            String escape = m.group(1);
            char c = switch (escape.charAt(0)) {
                case 't' -> '\t';
                case 'n' -> '\n';
                case 'r' -> '\r';
                case 'x' -> (char) Integer.parseInt(escape.substring(1), 16);
                default -> escape.charAt(0);
            };
            m.appendReplacement(out, Matcher.quoteReplacement(String.valueOf(c)));
        }
        m.appendTail(out);
        return out.toString();
    }

    @Test
    void theTableIsThere() throws IOException {
        assertFalse(table().isEmpty());
    }

    @ParameterizedTest
    @MethodSource("table")
    void readsAsTheLibraryDoes(Case c) {
        OperandText read = OperandText.read(c.text());
        assertAll(
                () -> assertEquals(!c.notANumber(), read.isNumber(), "a number"),
                () -> assertEquals(c.value(), read.value(), "value"),
                () -> assertEquals(c.clamped(), read.clamped(), "clamped"),
                () -> assertEquals(c.cut(), read.cut(), "fraction cut"));
    }

    /**
     * The library itself, given the text as an operand element's content,
     * reads the table's value; a text that is not a number it reads as 0, or
     * rejects the document when the text holds a character that XML forbids.
     * An element without text would change nothing, so the document sets the
     * operand to 0 first.
     */
    @ParameterizedTest
    @MethodSource("table")
    void theLibraryReadsTheTablesValue(Case c) {
        String escaped = c.text().replace("&", "&amp;").replace("<", "&lt;");
        String response = new Reckoner().reckonerXmlInterface(
                Documents.request("0</RI-OPERAND-1><RI-OPERAND-1>" + escaped, "+", "0"));
        if (c.notANumber() && response.equals(Documents.REJECTED)) {
            assertTrue(c.text().chars().anyMatch(ch -> ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r'),
                    "rejected though XML allows every character");
            return;
        }
        assertEquals(Documents.completed(c.value(), 0, "+", c.value()), response);
    }

    @Test
    void notesSayWhatWasRead() {
        assertAll(
                () -> assertEquals("", OperandText.read(" -12 ").note()),
                () -> assertEquals("empty", OperandText.read("").note()),
                () -> assertEquals("empty", OperandText.read(" \t").note()),
                () -> assertEquals("not a number", OperandText.read("1e3").note()),
                () -> assertEquals("read as 2147483647: beyond the 32-bit range", OperandText.read("9999999999.5").note()),
                () -> assertEquals("read as -7: the fraction is cut", OperandText.read("-7.9").note()),
                () -> assertEquals("read as 0: the fraction is cut", OperandText.read(".5").note()));
    }
}
