package ostrakon;

/**
 * The host side of the native calculator: one XML request document in, one
 * XML response document out.
 *
 * <p>The library is loaded from the file named by the system property
 * {@value #LIBRARY_PROPERTY} (an absolute path) when it is set, and otherwise
 * by its name {@code ostrakon} from {@code java.library.path}. The library keeps
 * its state process-wide and serialises concurrent calls itself.
 */
public final class Reckoner {
    /** System property naming the library file; optional. */
    public static final String LIBRARY_PROPERTY = "ostrakon.library";

    static {
        String file = System.getProperty(LIBRARY_PROPERTY);
        if (file != null && !file.isEmpty()) {
            System.load(file);
        } else {
            System.loadLibrary("ostrakon");
        }
    }

    /**
     * Computes one request.
     *
     * @param request the request document
     * @return the response document; the root's start tag alone for a request
     *     that is rejected; null for a null request
     */
    public native String reckonerXmlInterface(String request);
}
