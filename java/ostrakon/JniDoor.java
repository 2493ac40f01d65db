package ostrakon;

/**
 * The typed calls' way into the library on every JVM, through the host's
 * JNI methods: the request's UTF-16 units in the calling thread's array
 * ({@link ThreadUnits}), or the three fields; an accepted request's record
 * back into the answer's own array.
 */
final class JniDoor {
    /** What the door's calls answer (the library's door.h). */
    static final int ACCEPTED = 0;
    static final int REJECTED = 1;

    private JniDoor() {}

    /** The record of the request's answer, or null when the library rejected it. */
    static byte[] respond(String request) {
        byte[] record = new byte[Record.SIZE];
        return settled(Reckoner.respondUnits(ThreadUnits.of(request), request.length(), record), record);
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
