package ostrakon;

/**
 * The typed calls' way into the library on every JVM, through the host's
 * JNI methods: the request string itself where the library reads a
 * string's units faster than the JVM copies them into an array, else its
 * UTF-16 units in the calling thread's array ({@link ThreadUnits}), or the
 * three fields; an accepted request's record back into the answer's own
 * array.
 */
final class JniDoor {
    /** What the door's calls answer (the library's door.h). */
    static final int ACCEPTED = 0;
    static final int REJECTED = 1;
    /** What {@link Reckoner#respondString} answers on a JVM where the units go in the array instead. */
    static final int SEND_THE_UNITS = 3;

    /**
     * Whether the library reads request strings itself on this JVM, as it
     * says at the first request. Kept without a lock: a thread that has not
     * seen the answer only asks once more. Written only when it changes, so
     * that threads on other cores keep their copy of its cache line.
     */
    private static boolean stringsRead = true;

    private JniDoor() {}

    /** The record of the request's answer, or null when the library rejected it. */
    static byte[] respond(String request) {
        byte[] record = new byte[Record.SIZE];
        int count = request.length();
        int outcome = SEND_THE_UNITS;
        if (stringsRead) {
            outcome = Reckoner.respondString(request, count, record);
        }
        if (outcome == SEND_THE_UNITS) {
            stringsRead = false;
            outcome = Reckoner.respondUnits(ThreadUnits.of(request), count, record);
        }
        return settled(outcome, record);
    }

    static byte[] compute(int operand1, char operation, int operand2) {
        byte[] record = new byte[Record.SIZE];
        return settled(Reckoner.computeFields(operand1, operand2, operation, record), record);
    }

    /** The record for an accepted request, null for a rejected one; any other outcome is the library's failure. */
    static byte[] settled(int outcome, byte[] record) {
        if (outcome == ACCEPTED) {
            return record;
        }
        if (outcome == REJECTED) {
            return null;
        }
        throw new IllegalStateException("the library could not take the request: no memory for it");
    }
}
