package ostrakon;

/**
 * The fields of an accepted request's response document, read from its text
 * alone: what the tests hold an {@link Answer} to. The library
 * writes the whole record in one layout: the root's start tag, one element a
 * field in the record's order, the root's end tag, no white space. A
 * character field goes out either as its text, with the five predefined
 * references, or, when it holds a control character, as the hexadecimal
 * digits of its bytes in an element whose name has {@code hex.} before it.
 */
final class DocumentFields {
    private static final String ROOT_START = "<RECKONER-INTERFACE>";
    private static final String ROOT_END = "</RECKONER-INTERFACE>";
    private static final String HEX_START = "<hex.";
    private static final Field OPERAND_1 = new Field("RI-OPERAND-1");
    private static final Field OPERAND_2 = new Field("RI-OPERAND-2");
    private static final Field OPERATION = new Field("RI-OPERATION");
    private static final Field RESULT = new Field("RI-RESULT");
    private static final Field MESSAGE = new Field("RI-RESULT-MESSAGE");

    /** A field's tags, in both forms, made once. */
    private static final class Field {
        final String name;
        final String start;
        final String end;
        final String hexStart;
        final String hexEnd;

        Field(String name) {
            this.name = name;
            start = "<" + name + ">";
            end = "</" + name + ">";
            hexStart = "<hex." + name + ">";
            hexEnd = "</hex." + name + ">";
        }
    }

    final int operand1;
    final int operand2;
    final String operationText;
    final long result;
    final String message;
    private final String document;
    private int at;

    /** @throws IllegalStateException when the document is not in the library's layout */
    DocumentFields(String document) {
        this.document = document;
        expect(ROOT_START);
        operand1 = parseInt(field(OPERAND_1));
        operand2 = parseInt(field(OPERAND_2));
        operationText = field(OPERATION);
        result = parseLong(field(RESULT));
        message = field(MESSAGE);
        expect(ROOT_END);
        if (at != document.length()) {
            throw malformed("text after the root's end tag");
        }
    }

    /** The field's text, decoded. */
    private String field(Field field) {
        boolean hex = document.startsWith(HEX_START, at);
        expect(hex ? field.hexStart : field.start);
        String endTag = hex ? field.hexEnd : field.end;
        int end = document.indexOf(endTag, at);
        if (end < 0) {
            throw malformed("no end tag of " + field.name);
        }
        String content = document.substring(at, end);
        at = end + endTag.length();
        return hex ? fromHex(content, field.name) : unescaped(content, field.name);
    }

    private void expect(String markup) {
        if (!document.startsWith(markup, at)) {
            throw malformed("expected " + markup + " at index " + at);
        }
        at += markup.length();
    }

    private String unescaped(String content, String name) {
        if (content.indexOf('&') < 0) {
            return content;
        }
        StringBuilder text = new StringBuilder(content.length());
        for (int i = 0; i < content.length(); i++) {
            char c = content.charAt(i);
            if (c != '&') {
                text.append(c);
                continue;
            }
            int semicolon = content.indexOf(';', i);
            if (semicolon < 0) {
                throw malformed("an unfinished reference in " + name);
            }
            text.append(predefined(content.substring(i + 1, semicolon), name));
            i = semicolon;
        }
        return text.toString();
    }

    private char predefined(String entity, String name) {
        switch (entity) {
            case "lt":
                return '<';
            case "gt":
                return '>';
            case "amp":
                return '&';
            case "quot":
                return '"';
            case "apos":
                return '\'';
            default:
                throw malformed("the reference &" + entity + "; in " + name);
        }
    }

    /** Two hexadecimal digits a byte; the bytes are control characters, one character each. */
    private String fromHex(String digits, String name) {
        if (digits.length() % 2 != 0) {
            throw malformed("an odd number of hexadecimal digits in " + name);
        }
        StringBuilder text = new StringBuilder(digits.length() / 2);
        for (int i = 0; i < digits.length(); i += 2) {
            try {
                text.append((char) Integer.parseInt(digits.substring(i, i + 2), 16));
            } catch (NumberFormatException e) {
                throw malformed("no hexadecimal digits in " + name);
            }
        }
        return text.toString();
    }

    private int parseInt(String text) {
        try {
            return Integer.parseInt(text);
        } catch (NumberFormatException e) {
            throw malformed("no 32-bit number: " + text);
        }
    }

    private long parseLong(String text) {
        try {
            return Long.parseLong(text);
        } catch (NumberFormatException e) {
            throw malformed("no 64-bit number: " + text);
        }
    }

    private IllegalStateException malformed(String what) {
        return new IllegalStateException("the library's response is not in its layout: " + what + ": " + document);
    }
}
