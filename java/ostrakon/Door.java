package ostrakon;

/**
 * The typed calls' way into the library. On this JVM, the JNI methods
 * ({@link JniDoor}); a multi-release jar holds another for JVMs that call
 * foreign functions directly.
 */
final class Door {
    private Door() {}

    /** The record of the request's answer, or null when the library rejected it. */
    static byte[] respond(String request) {
        return JniDoor.respond(request);
    }

    /** The record of the answer to the request that sets all three fields. */
    static byte[] compute(int operand1, char operation, int operand2) {
        return JniDoor.compute(operand1, operation, operand2);
    }
}
