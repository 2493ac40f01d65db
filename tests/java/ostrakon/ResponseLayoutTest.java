package ostrakon;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * The Java side of the response document against the layout's one
 * description, request/include/request/response_layout.h: the library writes
 * its elements in that order, and the tests' reader of a document
 * ({@link DocumentFields}, which the tests hold answers to) takes one built
 * from it.
 */
class ResponseLayoutTest {
    private static final Pattern ROOT = Pattern.compile("kRoot = \"([A-Z-]+)\";");
    private static final Pattern FIELD = Pattern.compile("\\{\"([A-Z0-9-]+)\", k\\w+, Content::(\\w+)\\},");

    /** The root's name, then the fields' names in their order. */
    private static List<String> layout() throws IOException {
        String header = Files.readString(Path.of(System.getProperty("ostrakon.test.layout")), StandardCharsets.UTF_8);
        List<String> names = new ArrayList<>();
        Matcher root = ROOT.matcher(header);
        assertTrue(root.find(), "no root in the layout");
        names.add(root.group(1));
        Matcher field = FIELD.matcher(header);
        while (field.find()) {
            names.add(field.group(1));
        }
        assertEquals(6, names.size(), "the root and five fields: " + names);
        return names;
    }

    private static final Pattern TAG = Pattern.compile("<(/?)([A-Za-z0-9.-]+)>");

    @Test
    void theLibraryWritesTheLayout() throws IOException {
        List<String> names = layout();
        String document = new Reckoner().compute(6, Operation.MULTIPLY, -7).document();
        List<String> starts = new ArrayList<>();
        Matcher tag = TAG.matcher(document);
        while (tag.find()) {
            if (tag.group(1).isEmpty()) {
                starts.add(tag.group(2));
            }
        }
        assertEquals(names, starts, document);
        assertTrue(document.endsWith("</" + names.get(0) + ">"), document);
    }

    /** Each field has a value of its own, so a reader that takes one for another shows. */
    @Test
    void theReaderTakesADocumentInTheLayout() throws IOException {
        List<String> names = layout();
        Map<String, String> values = Map.of("RI-OPERAND-1", "-2147483647", "RI-OPERAND-2", "12", "RI-OPERATION",
                "*", "RI-RESULT", "-25769803764", "RI-RESULT-MESSAGE", "Completed successfully");
        StringBuilder document = new StringBuilder("<" + names.get(0) + ">");
        for (String name : names.subList(1, names.size())) {
            assertTrue(values.containsKey(name), "a field this test does not know: " + name);
            document.append('<').append(name).append('>').append(values.get(name)).append("</").append(name)
                    .append('>');
        }
        document.append("</").append(names.get(0)).append('>');
        DocumentFields fields = new DocumentFields(document.toString());
        assertEquals(-2147483647, fields.operand1);
        assertEquals(12, fields.operand2);
        assertEquals("*", fields.operationText);
        assertEquals(-25769803764L, fields.result);
        assertEquals("Completed successfully", fields.message);
    }
}
