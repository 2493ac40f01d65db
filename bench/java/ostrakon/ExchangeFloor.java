package ostrakon;

/**
 * The harness's own native method: the JNI work of the library's entry
 * without the request path, answering every request that fits with the
 * 12 + 30 response. Its library is the file named by the system property
 * {@value #LIBRARY_PROPERTY}.
 */
final class ExchangeFloor {
    static final String LIBRARY_PROPERTY = "ostrakon.bench.floor";

    static {
        System.load(System.getProperty(LIBRARY_PROPERTY));
    }

    private ExchangeFloor() {}

    static native String exchange(String request);
}
