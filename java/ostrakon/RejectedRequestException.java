package ostrakon;

/**
 * Thrown when the library rejects a request document, with the library's own
 * reason: the fault its parser found and where, as a string index and as a
 * line and column. The message says it in words, for example
 * {@code mismatched end tag at line 1, column 39: expected </RI-OPERAND-1>}.
 *
 * <p>The library rejects a document that is not well-formed XML (an empty one
 * included), one with a document type declaration, one whose elements nest
 * deeper than 256 levels or with more than 256 attributes in a tag, and one
 * longer than 32,767 bytes in the JVM's modified UTF-8, which it does not
 * read at all (fault {@value #TOO_LONG}).
 *
 * <p>A rejected request still leaves in the library what it set before the
 * fault: an input element whose text came before it keeps that value for
 * the next request that omits it.
 */
public final class RejectedRequestException extends IllegalArgumentException {
    private static final long serialVersionUID = 1L;

    /** The fault of a request longer than the library reads. */
    public static final String TOO_LONG = "too long";

    /** The parser's name for the fault. */
    private final String fault;
    /** The fault's index into the request string. */
    private final int offset;
    /** The fault's line, from 1. */
    private final int line;
    /** The fault's column, from 1, in characters. */
    private final int column;

    RejectedRequestException(String fault, int offset, int line, int column, String message) {
        super(message);
        this.fault = fault;
        this.offset = offset;
        this.line = line;
        this.column = column;
    }

    /**
     * The parser's name for the fault, such as {@code "mismatched end tag"},
     * {@code "unexpected end"} or {@code "doctype refused"}; {@value #TOO_LONG}
     * for a request longer than the library reads.
     *
     * @return the fault's name
     */
    public String fault() {
        return fault;
    }

    /**
     * Where the fault is, as an index into the request string: the first
     * character at which the document cannot go on (for a mismatched end tag
     * the end tag's name, for a document type declaration its {@code <}); the
     * string's length when the document ends too early; for a request too long
     * the first character beyond the limit.
     *
     * @return a string index from 0 to the request's length
     */
    public int offset() {
        return offset;
    }

    /**
     * The line of the fault, from 1. A line ends at a line feed, a carriage
     * return or the two together.
     *
     * @return the line number
     */
    public int line() {
        return line;
    }

    /**
     * The column of the fault in its line, from 1, counted in characters: a
     * character beyond the Basic Multilingual Plane, two chars of the string,
     * counts once.
     *
     * @return the column number
     */
    public int column() {
        return column;
    }
}
