package ostrakon;

/**
 * Each thread's array for its requests' UTF-16 units, made at the thread's
 * first request and grown to the longest it sent, never beyond what the
 * library reads; it goes with the thread. No lock: only its thread uses it.
 */
final class ThreadUnits {
    /** The most units a request the library reads can have: each takes at least one byte. */
    static final int MOST = Reckoner.MAX_REQUEST_BYTES;
    private static final int FIRST = 256;
    private static final ThreadLocal<ThreadUnits> OF_THREAD = new ThreadLocal<ThreadUnits>() {
        @Override
        protected ThreadUnits initialValue() {
            return new ThreadUnits();
        }
    };

    private char[] units = new char[FIRST];

    private ThreadUnits() {}

    /**
     * The calling thread's array, holding the request's units from index 0;
     * for a request of more than {@link #MOST} units, which the library
     * rejects unread, the array as it was.
     */
    static char[] of(String request) {
        int count = request.length();
        ThreadUnits thread = OF_THREAD.get();
        if (count > MOST) {
            return thread.units;
        }
        if (count > thread.units.length) {
            thread.units = new char[Math.min(MOST, Math.max(count, 2 * thread.units.length))];
        }
        request.getChars(0, count, thread.units, 0);
        return thread.units;
    }
}
