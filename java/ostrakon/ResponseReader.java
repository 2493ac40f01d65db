package ostrakon;

/**
 * The library's response layout, as the window shows a response: the root's
 * start tag, one element a field in the record's order, the root's end tag,
 * no white space.
 */
final class ResponseReader {
    private static final String ROOT_START = "<RECKONER-INTERFACE>";
    private static final String ROOT_END = "</RECKONER-INTERFACE>";

    private ResponseReader() {}

    /**
     * The response document, one field a line under the root, each as the
     * library wrote it. No field is empty and no field's text holds a
     * {@code >}, which is written as a reference, so "><" stands only
     * between one field's end tag and the next one's start.
     */
    static String onePerLine(String document) {
        String fields = document.substring(ROOT_START.length(), document.length() - ROOT_END.length());
        return ROOT_START + "\n  " + fields.replace("><", ">\n  <") + "\n" + ROOT_END;
    }
}
