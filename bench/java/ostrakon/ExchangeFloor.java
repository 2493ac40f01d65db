package ostrakon;

/**
 * The harness's own native methods: the library entry's floors and steps
 * (bench/java/floor_jni.cpp). Their library is the file named by the system
 * property {@value #LIBRARY_PROPERTY}.
 */
final class ExchangeFloor {
    static final String LIBRARY_PROPERTY = "ostrakon.bench.floor";
    static final int UTF16_PIECES = 0;
    static final int JVM_CONVERSION = 1;

    static {
        System.load(System.getProperty(LIBRARY_PROPERTY));
    }

    private ExchangeFloor() {}

    static native String originalFloor(String request);

    static native String lean(String request, int reading);

    static native String leanNewString(String request);

    static native String leanXml2calc(String request);

    static native String previousEntry(String request);

    static native int chosenReading();

    /** A pool of requests' modified UTF-8 for {@link #xml2calcRun}: the bytes and each one's start, and the end. */
    static native long newPool(byte[] bytes, int[] starts);

    static native long xml2calcRun(long pool, int next, int count);

    static native int unitsIn(char[] units, int count, boolean critical);

    static native int stringIn(String request);

    static native int bytesIn(byte[] bytes, int count, boolean critical);

    static native long recordPacked(int seed);

    static native int recordOut(byte[] record, boolean critical);

    static native long address(java.nio.ByteBuffer direct);

    static native int respondAt(long address, int count);
}
