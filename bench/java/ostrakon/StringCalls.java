package ostrakon;

/**
 * Single JVM string calls in native methods of their own
 * (bench/java/string_calls_jni.cpp), in the harness's library.
 */
final class StringCalls {
    static {
        System.load(System.getProperty(ExchangeFloor.LIBRARY_PROPERTY));
    }

    private StringCalls() {}

    static native int utfLength(String s);

    static native int utfRegion(String s);

    static native int region(String s);

    static native int regionPieces(String s);

    static native int critical(String s);

    static native int utfChars(String s);

    static native String newStringUtf();

    static native String newString();

    static native String newStringLatin1();
}
