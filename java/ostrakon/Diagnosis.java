package ostrakon;

/**
 * The reason for a rejection as the library's parser gives it, from the
 * value of {@link Reckoner#diagnose(String)}, turned into a
 * {@link RejectedRequestException}: the parser's byte offsets, counted in the
 * JVM's modified UTF-8, become string indices, lines and columns.
 *
 * <p>The value packs, from the lowest bit: the fault's byte offset (16 bits),
 * the fault's code (8 bits, 0 when the parser reads the document to its end),
 * the byte offset and the length in bytes of the name of the innermost
 * element open at the fault (16 bits each; length 0 when none is open). The
 * value {@link #TOO_LONG} says that the request is longer than the library
 * reads, and the parser did not see it; {@link #NOT_READ} that the library
 * found no memory to read it into.
 */
final class Diagnosis {
    static final long TOO_LONG = -1;
    static final long NOT_READ = -2;
    static final int MAX_REQUEST_BYTES = Reckoner.MAX_REQUEST_BYTES;
    static final int MAX_DEPTH = 256;
    static final int MAX_ATTRIBUTES = 256;

    /** The parser's names of its faults, by code; the same as the library's own (xml/xml_fault.cpp). */
    static final String[] FAULT_NAMES = {
        "no fault",
        "invalid arguments",
        "malformed encoding",
        "forbidden character",
        "doctype refused",
        "unexpected end",
        "bad XML declaration",
        "bad processing instruction",
        "bad comment",
        "bad markup",
        "bad name",
        "bad start tag",
        "bad attribute",
        "duplicate attribute",
        "too many attributes",
        "bad end tag",
        "mismatched end tag",
        "too deep",
        "bad reference",
        "undeclared entity",
        "CDATA end in content",
        "misplaced content",
    };

    private static final int FORBIDDEN_CHARACTER = 3;
    private static final int MALFORMED_ENCODING = 2;
    private static final int DOCTYPE_REFUSED = 4;
    private static final int UNEXPECTED_END = 5;
    private static final int TOO_MANY_ATTRIBUTES = 14;
    private static final int MISMATCHED_END_TAG = 16;
    private static final int TOO_DEEP = 17;
    private static final int UNDECLARED_ENTITY = 19;
    private static final int MISPLACED_CONTENT = 21;

    private final String request;
    private final long value;

    private Diagnosis(String request, long value) {
        this.request = request;
        this.value = value;
    }

    /**
     * The rejection the value describes.
     *
     * @throws IllegalStateException when the value names no fault, since the
     *     library rejects only what its parser refuses
     */
    static RejectedRequestException rejection(String request, long value) {
        return new Diagnosis(request, value).exception();
    }

    private RejectedRequestException exception() {
        if (value == TOO_LONG) {
            return located(RejectedRequestException.TOO_LONG, index(MAX_REQUEST_BYTES),
                    ": the request takes " + ModifiedUtf8.length(request) + " bytes in modified UTF-8, more than the "
                            + MAX_REQUEST_BYTES + " the library reads");
        }
        if (value == NOT_READ) {
            throw new IllegalStateException("the library rejected the request and found no memory to say why");
        }
        int code = (int) (value >>> 16) & 0xFF;
        if (code == 0) {
            throw new IllegalStateException("the library rejected a request that its parser reads to its end");
        }
        int offset = index((int) value & 0xFFFF);
        String name = code < FAULT_NAMES.length ? FAULT_NAMES[code] : "unknown fault " + code;
        return located(name, offset, detail(code, offset));
    }

    private String detail(int code, int offset) {
        String open = openElement();
        switch (code) {
            case UNEXPECTED_END:
                if (request.isEmpty()) {
                    return ": the request is empty";
                }
                return open.isEmpty() ? "" : ": the document ends inside <" + open + ">";
            case MISMATCHED_END_TAG:
                return ": expected </" + open + ">";
            case DOCTYPE_REFUSED:
                return ": the library reads no document type declaration";
            case TOO_DEEP:
                return ": elements nest deeper than " + MAX_DEPTH + " levels";
            case TOO_MANY_ATTRIBUTES:
                return ": more than " + MAX_ATTRIBUTES + " attributes in one tag";
            case UNDECLARED_ENTITY:
                return ": " + reference(offset) + " names none of the five entities known: lt, gt, amp, apos, quot";
            case MISPLACED_CONTENT:
                return ": outside the root element";
            case FORBIDDEN_CHARACTER:
            case MALFORMED_ENCODING:
                return offset < request.length() ? ": " + Characters.describe(request.charAt(offset)) : "";
            default:
                return "";
        }
    }

    /** The innermost open element's name; empty when none is open. */
    private String openElement() {
        int length = (int) (value >>> 40) & 0xFFFF;
        if (length == 0) {
            return "";
        }
        int start = (int) (value >>> 24) & 0xFFFF;
        return request.substring(index(start), index(start + length));
    }

    /** The reference from the "&" at offset to its ";". */
    private String reference(int offset) {
        int semicolon = request.indexOf(';', offset);
        return semicolon < 0 ? request.substring(offset) : request.substring(offset, semicolon + 1);
    }

    private RejectedRequestException located(String fault, int offset, String detail) {
        int line = 1;
        int column = 1;
        for (int i = 0; i < offset; i++) {
            char c = request.charAt(i);
            boolean crBeforeLf = c == '\r' && i + 1 < request.length() && request.charAt(i + 1) == '\n';
            if (c == '\n' || (c == '\r' && !crBeforeLf)) {
                line++;
                column = 1;
            } else if (!crBeforeLf && !(Character.isLowSurrogate(c) && i > 0
                    && Character.isHighSurrogate(request.charAt(i - 1)))) {
                column++;
            }
        }
        return new RejectedRequestException(fault, offset, line, column,
                fault + " at line " + line + ", column " + column + detail);
    }

    /** The index of the character whose bytes hold the byte offset; the length for an offset past them. */
    private int index(int byteOffset) {
        int bytes = 0;
        int i = 0;
        while (i < request.length()) {
            bytes += ModifiedUtf8.bytes(request.charAt(i));
            if (bytes > byteOffset) {
                break;
            }
            i++;
        }
        return i;
    }
}
