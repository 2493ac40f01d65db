package ostrakon;

/**
 * The typed calls' way into the library on a JVM of release 22 or later:
 * the foreign-function calls ({@link ForeignDoor}) when native access is
 * enabled for this code, which the library's loading needs from JDK 24 on
 * anyway, and otherwise the JNI methods ({@link JniDoor}), so that a JVM
 * that would warn about the foreign functions never does. Setting the
 * foreign functions up takes longer than a short program's calls, so the
 * JVM's first calls go through JNI; the foreign functions serve from the
 * {@value #CALLS_BEFORE_FOREIGN}th call on.
 */
final class Door {
    static final int CALLS_BEFORE_FOREIGN = 1024;
    private static final boolean PERMITTED = Door.class.getModule().isNativeAccessEnabled();
    private static volatile boolean foreignReady;
    /**
     * The calls so far, until the foreign functions are ready. Counted
     * without a lock or an atomic step: a count lost to a race only moves
     * the moment a little, and either door gives the same answer.
     */
    private static int calls;

    private Door() {}

    /** The record of the request's answer, or null when the library rejected it. */
    static byte[] respond(String request) {
        return foreign() ? ForeignDoor.respond(request) : JniDoor.respond(request);
    }

    /** The record of the answer to the request that sets all three fields. */
    static byte[] compute(int operand1, char operation, int operand2) {
        return foreign() ? ForeignDoor.compute(operand1, operation, operand2) : JniDoor.compute(operand1, operation, operand2);
    }

    private static boolean foreign() {
        if (foreignReady) {
            return true;
        }
        if (!PERMITTED || ++calls < CALLS_BEFORE_FOREIGN) {
            return false;
        }
        ForeignDoor.prepare();
        foreignReady = true;
        return true;
    }
}
