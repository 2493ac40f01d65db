package ostrakon;

/**
 * The typed calls' way into the library on a JVM of release 22 or later:
 * the foreign-function calls ({@link ForeignDoor}) when native access is
 * enabled for this code, which the library's loading needs from JDK 24 on
 * anyway, and otherwise the JNI methods ({@link JniDoor}), so that a JVM
 * that would warn about the foreign functions never does.
 */
final class Door {
    private static final boolean FOREIGN = ForeignDoor.available();

    private Door() {}

    /** The record of the request's answer, or null when the library rejected it. */
    static byte[] respond(String request) {
        return FOREIGN ? ForeignDoor.respond(request) : JniDoor.respond(request);
    }

    /** The record of the answer to the request that sets all three fields. */
    static byte[] compute(int operand1, char operation, int operand2) {
        return FOREIGN ? ForeignDoor.compute(operand1, operation, operand2) : JniDoor.compute(operand1, operation, operand2);
    }
}
