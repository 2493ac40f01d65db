package ostrakon;

import java.io.IOException;
import java.io.StringReader;
import java.util.LinkedHashMap;
import java.util.Map;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;

/** A response document read into its fields, in document order, to be shown one field a line. */
final class ResponseDocument {
    private final String rootName;
    private final Map<String, String> fields;

    private ResponseDocument(String rootName, Map<String, String> fields) {
        this.rootName = rootName;
        this.fields = fields;
    }

    /** @throws IllegalArgumentException when the text is not a well-formed document */
    static ResponseDocument parse(String text) {
        Element root;
        try {
            root = newBuilder().parse(new InputSource(new StringReader(text))).getDocumentElement();
        } catch (SAXException | IOException e) {
            throw new IllegalArgumentException("the response is not a well-formed document", e);
        }
        Map<String, String> fields = new LinkedHashMap<>();
        for (Node child = root.getFirstChild(); child != null; child = child.getNextSibling()) {
            if (child.getNodeType() == Node.ELEMENT_NODE) {
                fields.put(child.getNodeName(), child.getTextContent());
            }
        }
        return new ResponseDocument(root.getNodeName(), fields);
    }

    /** The document with one field a line, indented, for reading. */
    String prettyPrinted() {
        StringBuilder text = new StringBuilder("<").append(rootName).append(">\n");
        for (Map.Entry<String, String> field : fields.entrySet()) {
            text.append("  <").append(field.getKey()).append('>')
                    .append(escape(field.getValue()))
                    .append("</").append(field.getKey()).append(">\n");
        }
        return text.append("</").append(rootName).append('>').toString();
    }

    private static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    }

    private static DocumentBuilder newBuilder() {
        try {
            DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
            factory.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
            factory.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
            DocumentBuilder builder = factory.newDocumentBuilder();
            builder.setErrorHandler(new QuietErrorHandler());
            return builder;
        } catch (ParserConfigurationException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Reports a malformed document by its exception alone, not on standard error as well. */
    private static final class QuietErrorHandler implements ErrorHandler {
        @Override
        public void warning(SAXParseException e) {}

        @Override
        public void error(SAXParseException e) throws SAXException {
            throw e;
        }

        @Override
        public void fatalError(SAXParseException e) throws SAXException {
            throw e;
        }
    }
}
