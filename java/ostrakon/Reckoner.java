package ostrakon;

/**
 * The host side of the native calculator: one XML request document in, one
 * XML response document out.
 *
 * <p>The first use of the class loads the native library, trying in turn:
 * <ol>
 *   <li>the file named by the system property {@value #LIBRARY_PROPERTY}
 *       (an absolute path), when it is set;</li>
 *   <li>the library inside the jar for this JVM's operating system and
 *       architecture (Linux on x86-64, AArch64 and s390x; Windows on x86-64
 *       and 32-bit x86), copied to a new file of the temporary folder that
 *       only its owner can read and write; copies that ended JVMs left there
 *       are removed;</li>
 *   <li>{@code System.loadLibrary("ostrakon")}, from {@code java.library.path}.</li>
 * </ol>
 * When none of them succeeds the class fails to initialise with an
 * {@link UnsatisfiedLinkError} that names the platform and what each way found.
 *
 * <p>From JDK 24 on, loading a library is a restricted method: the JVM warns
 * on standard error unless native access is enabled for the code that loads
 * it. {@code java -jar ostrakon.jar} needs nothing, since the jar's manifest
 * enables it; an application with the jar on its class path adds
 * {@code --enable-native-access=ALL-UNNAMED} to its {@code java} command (or
 * the name of its module, when it puts the jar on the module path).
 *
 * <p>The library keeps its state process-wide: a request that omits a field
 * leaves the previous request's value in place. Calls from several threads,
 * through one instance or several, behave as if served one at a time: each
 * takes effect at one moment, wholly before or after any other, though none
 * waits for another's request to be read or its response to be made.
 */
public final class Reckoner {
    /** System property naming the library file, an absolute path; optional. */
    public static final String LIBRARY_PROPERTY = "ostrakon.library";

    static {
        NativeLibrary.load(System.getProperty(LIBRARY_PROPERTY));
    }

    /** Makes a calculator; every instance shares the one library state. */
    public Reckoner() {}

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
}
