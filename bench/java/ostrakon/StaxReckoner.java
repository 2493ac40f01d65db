package ostrakon;

import java.io.StringReader;
import java.io.StringWriter;
import javax.xml.stream.XMLInputFactory;
import javax.xml.stream.XMLOutputFactory;
import javax.xml.stream.XMLStreamConstants;
import javax.xml.stream.XMLStreamException;
import javax.xml.stream.XMLStreamReader;
import javax.xml.stream.XMLStreamWriter;

/**
 * The calculator's job in pure Java with StAX, for comparison: reads the
 * three fields, computes, writes the whole response. The factories are made
 * once; an instance serves one thread, as the factories need not be safe to
 * share.
 */
final class StaxReckoner {
    private static final String ROOT = "RECKONER-INTERFACE";

    private final XMLInputFactory inputs = XMLInputFactory.newInstance();
    private final XMLOutputFactory outputs = XMLOutputFactory.newInstance();
    private String operand1 = "0";
    private String operand2 = "0";
    private String operation = " ";

    StaxReckoner() {
        inputs.setProperty(XMLInputFactory.SUPPORT_DTD, false);
        inputs.setProperty(XMLInputFactory.IS_SUPPORTING_EXTERNAL_ENTITIES, false);
    }

    String reckon(String request) {
        try {
            read(request);
            return write();
        } catch (XMLStreamException | NumberFormatException e) {
            return "<" + ROOT + ">";
        }
    }

    private void read(String request) throws XMLStreamException {
        XMLStreamReader reader = inputs.createXMLStreamReader(new StringReader(request));
        try {
            while (reader.hasNext()) {
                if (reader.next() != XMLStreamConstants.START_ELEMENT) {
                    continue;
                }
                switch (reader.getLocalName()) {
                    case "RI-OPERAND-1" -> operand1 = reader.getElementText().trim();
                    case "RI-OPERAND-2" -> operand2 = reader.getElementText().trim();
                    case "RI-OPERATION" -> operation = reader.getElementText().substring(0, 1);
                    default -> { }
                }
            }
        } finally {
            reader.close();
        }
    }

    private String write() throws XMLStreamException {
        long result = JavaReckoning.result(operand1, operation, operand2);
        boolean overflow = JavaReckoning.overflows(result);
        StringWriter text = new StringWriter(256);
        XMLStreamWriter writer = outputs.createXMLStreamWriter(text);
        writer.writeStartElement(ROOT);
        element(writer, "RI-OPERAND-1", operand1);
        element(writer, "RI-OPERAND-2", operand2);
        element(writer, "RI-OPERATION", operation);
        element(writer, "RI-RESULT", overflow ? "0" : Long.toString(result));
        element(writer, "RI-RESULT-MESSAGE", JavaReckoning.message(overflow));
        writer.writeEndElement();
        writer.close();
        return text.toString();
    }

    private static void element(XMLStreamWriter writer, String name, String content) throws XMLStreamException {
        writer.writeStartElement(name);
        writer.writeCharacters(content);
        writer.writeEndElement();
    }
}
