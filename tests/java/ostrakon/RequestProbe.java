package ostrakon;

/**
 * The JNI entry's reading of a request beside the JVM's own conversion, from
 * a library of the tests' own that holds the entry, XML2CALC and their
 * state; its file is named by the system property {@value #LIBRARY_PROPERTY}.
 * It is never loaded beside the library itself.
 */
final class RequestProbe {
    static final String LIBRARY_PROPERTY = "ostrakon.test.probe";
    /** The readings, numbered as the entry numbers them. */
    static final int UTF16_PIECES = 0;
    static final int JVM_CONVERSION = 1;

    static {
        System.load(System.getProperty(LIBRARY_PROPERTY));
    }

    private RequestProbe() {}

    /** The string's modified UTF-8 from GetStringUTFLength and GetStringUTFRegion. */
    static native byte[] jvmBytes(String text);

    /** The bytes the given reading puts into the exchange buffer, or null when it finds them too many. */
    static native byte[] readRequest(String text, int reading);

    /** The reading the entry chooses on this JVM. */
    static native int fastestReading();

    /** The entry's answer, the calling thread's exchange buffer filled with the markup first. */
    static native String reckonOver(String request, byte[] markup);

    /** XML2CALC's answer over a fresh zero-filled buffer, as the entry hands answers to the JVM. */
    static native String freshAnswer(byte[] request);
}
