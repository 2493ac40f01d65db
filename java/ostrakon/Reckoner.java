package ostrakon;

import java.util.Objects;
import java.util.Optional;

/**
 * The host side of the native calculator: typed calls, {@link #compute} and
 * {@link #respond}, which answer with an {@link Answer} and throw a
 * {@link RejectedRequestException} with the library's reason, over the
 * native method {@link #reckonerXmlInterface}: one XML request document in,
 * one XML response document out.
 *
 * <p>The first use of the class loads the native library, trying in turn:
 * <ol>
 *   <li>the file named by the system property {@value #LIBRARY_PROPERTY}
 *       (an absolute path), when it is set;</li>
 *   <li>the library inside the jar for this JVM's operating system and
 *       architecture (the package's overview names the platforms), copied to a folder of the user's cache folder (or
 *       of the temporary folder) that no other user can write or rename, and
 *       reused from there while it holds the jar's bytes;</li>
 *   <li>{@code System.loadLibrary("ostrakon")}, from {@code java.library.path}.</li>
 * </ol>
 * When none of them succeeds, making a calculator throws an
 * {@link UnsatisfiedLinkError} that names the platform and what each way
 * found, every time; {@link #isAvailable} and {@link #unavailableReason}
 * ask without throwing, for a host that can do without the calculator.
 *
 * <p>From JDK 24 on, loading a library is a restricted method: the JVM warns
 * on standard error unless native access is enabled for the code that loads
 * it. {@code java -jar ostrakon.jar} needs nothing, since the jar's manifest
 * enables it; an application with the jar on its class path adds
 * {@code --enable-native-access=ALL-UNNAMED} to its {@code java} command (or
 * the name of its module, when it puts the jar on the module path).
 *
 * <p>The library keeps its state process-wide: a request that omits a field
 * leaves the previous request's value in place. {@link #compute} sends all
 * three fields, so its answer depends on its arguments alone. Calls from
 * several threads, through one instance or several, behave as if served one
 * at a time: each takes effect at one moment, wholly before or after any
 * other, though none waits for another's request to be read or its response
 * to be made.
 */
public final class Reckoner {
    /** System property naming the library file, an absolute path; optional. */
    public static final String LIBRARY_PROPERTY = "ostrakon.library";

    /**
     * The longest request the library reads, in bytes of the JVM's modified
     * UTF-8, in which a character beyond ASCII takes two or three bytes, one
     * beyond the Basic Multilingual Plane six, and U+0000 two.
     */
    public static final int MAX_REQUEST_BYTES = 32_767;

    /** Why the library did not load, kept so that every use says it, not the first alone; null once loaded. */
    private static final UnsatisfiedLinkError LOAD_FAILURE = loadLibrary();

    private static UnsatisfiedLinkError loadLibrary() {
        try {
            NativeLibrary.load(System.getProperty(LIBRARY_PROPERTY));
            return null;
        } catch (UnsatisfiedLinkError e) {
            return e;
        }
    }

    /**
     * Makes a calculator; every instance shares the one library state.
     *
     * @throws UnsatisfiedLinkError when the native library could not be
     *     loaded, each time with the message of {@link #unavailableReason}
     *     and the loader's error as its cause
     */
    public Reckoner() {
        if (LOAD_FAILURE != null) {
            throw (UnsatisfiedLinkError) new UnsatisfiedLinkError(LOAD_FAILURE.getMessage()).initCause(LOAD_FAILURE);
        }
    }

    /**
     * Whether the native library is loaded, so that a calculator can be
     * made. The first use of the class tries to load it, once for the JVM.
     *
     * @return true when the library is loaded
     */
    public static boolean isAvailable() {
        return LOAD_FAILURE == null;
    }

    /**
     * Why the native library could not be loaded: the platform and what each
     * way of loading it found.
     *
     * @return the loader's message, or empty when the library is loaded
     */
    public static Optional<String> unavailableReason() {
        return LOAD_FAILURE == null ? Optional.empty() : Optional.of(LOAD_FAILURE.getMessage());
    }

    /**
     * Computes one operation on two operands. The request sets all three
     * fields, so no other request's values reach it, and the library never
     * rejects it.
     *
     * @param operand1 the first operand
     * @param operation the operation
     * @param operand2 the second operand
     * @return the library's answer
     * @throws NullPointerException when the operation is null
     */
    public Answer compute(int operand1, Operation operation, int operand2) {
        Objects.requireNonNull(operation, "operation");
        return new Answer(Door.compute(operand1, operation.symbol(), operand2));
    }

    /**
     * The request document that {@link #compute} sends: all three fields set.
     *
     * @param operand1 the first operand
     * @param operation the operation
     * @param operand2 the second operand
     * @return the request document
     */
    public static String request(int operand1, Operation operation, int operand2) {
        return "<RECKONER-INTERFACE><RI-OPERAND-1>" + operand1 + "</RI-OPERAND-1><RI-OPERAND-2>" + operand2
                + "</RI-OPERAND-2><RI-OPERATION>" + operation.symbol() + "</RI-OPERATION></RECKONER-INTERFACE>";
    }

    /**
     * Sends a request document as it is and reads the response. An element
     * the document omits keeps the previous request's value, and any
     * character may be sent as the operation: one that is none of the three
     * is answered with a null {@link Answer#operation()} and the result 0.
     *
     * @param requestDocument the request document, at most 32,767 bytes in
     *     the JVM's modified UTF-8 (a character beyond ASCII takes two or
     *     three bytes)
     * @return the library's answer
     * @throws RejectedRequestException when the library rejects the document,
     *     with the fault its parser found and where, or with the fault
     *     {@value RejectedRequestException#TOO_LONG} for a document longer
     *     than it reads
     * @throws NullPointerException when the document is null
     */
    public Answer respond(String requestDocument) {
        Objects.requireNonNull(requestDocument, "requestDocument");
        byte[] record = Door.respond(requestDocument);
        if (record == null) {
            throw Diagnosis.rejection(requestDocument, diagnose(requestDocument));
        }
        return new Answer(record);
    }

    /**
     * Computes one request.
     *
     * @param request the request document, at most 32,767 bytes in the JVM's
     *     modified UTF-8
     * @return the response document; for a request that is rejected (not
     *     well-formed, empty or too long) the root's start tag alone,
     *     {@code <RECKONER-INTERFACE>}; null for a null request
     */
    public native String reckonerXmlInterface(String request);

    /**
     * Runs the library's parser over the request as the native method reads
     * it, touching nothing the library keeps between calls, and says what it
     * found: the value {@link Diagnosis} reads. Called after a rejection only.
     */
    static native long diagnose(String request);

    /**
     * Reads the first count units of the array as {@link #reckonerXmlInterface}
     * reads a string of them, a count of more than 32,767 as a request too
     * long to read, and computes it; an accepted request's record goes into
     * the array record. Returns {@link JniDoor#ACCEPTED}, {@link JniDoor#REJECTED},
     * or another value when the library could not take the request.
     */
    static native int respondUnits(char[] units, int count, byte[] record);

    /**
     * As {@link #respondUnits} for the first count units of the string, on a
     * JVM that copies a string's units out cheaply; on any other returns
     * {@link JniDoor#SEND_THE_UNITS} and reads nothing.
     */
    static native int respondString(String request, int count, byte[] record);

    /** Computes the request that sets the three fields, as {@link #respondUnits} would its document. */
    static native int computeFields(int operand1, int operand2, char operation, byte[] record);

    /** The response document of an accepted request's record, as {@link #reckonerXmlInterface} returns it. */
    static native String responseDocument(byte[] record);
}
