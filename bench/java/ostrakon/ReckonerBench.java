package ostrakon;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.LongAdder;

/**
 * Calls per second through {@link Reckoner#reckonerXmlInterface}, for a short
 * request and for one that fills the whole exchange buffer, on one thread and
 * on sixteen. Usage: {@code ReckonerBench [seconds per row]}.
 */
public final class ReckonerBench {
    private static final int BUFFER_SIZE = 32_767;
    private static final int WARM_UP_CALLS = 200_000;

    private ReckonerBench() {}

    public static void main(String[] args) throws Exception {
        double seconds = args.length > 0 ? Double.parseDouble(args[0]) : 2.0;
        String small = ReckonerCli.request("12", "+", "30");
        String full = padded(small, BUFFER_SIZE);
        Reckoner reckoner = new Reckoner();
        String expected = reckoner.reckonerXmlInterface(small);
        if (!expected.equals(reckoner.reckonerXmlInterface(full))) {
            throw new IllegalStateException("the padded request is answered differently");
        }
        for (int i = 0; i < WARM_UP_CALLS; i++) {
            reckoner.reckonerXmlInterface(small);
        }
        System.out.printf("%-14s %8s %12s %12s %10s%n", "request", "threads", "calls", "calls/s", "us/call");
        for (String request : List.of(small, full)) {
            for (int threads : new int[] {1, 16}) {
                measure(request.length() + " bytes", request, expected, threads, seconds);
            }
        }
    }

    private static void measure(String label, String request, String expected, int threads, double seconds)
            throws Exception {
        LongAdder calls = new LongAdder();
        CyclicBarrier start = new CyclicBarrier(threads + 1);
        long[] window = new long[2];
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            Thread worker = new Thread(() -> callUntilDeadline(request, expected, start, window, calls));
            worker.start();
            workers.add(worker);
        }
        window[0] = System.nanoTime();
        window[1] = window[0] + (long) (seconds * 1e9);
        start.await();
        for (Thread worker : workers) {
            worker.join();
        }
        double elapsed = (System.nanoTime() - window[0]) / 1e9;
        long total = calls.sum();
        System.out.printf("%-14s %8d %12d %12.0f %10.2f%n",
                label, threads, total, total / elapsed, elapsed * 1e6 / total);
    }

    private static void callUntilDeadline(
            String request, String expected, CyclicBarrier start, long[] window, LongAdder calls) {
        Reckoner reckoner = new Reckoner();
        try {
            start.await();
        } catch (Exception e) {
            throw new IllegalStateException(e);
        }
        long deadline = window[1];
        long done = 0;
        while (System.nanoTime() < deadline) {
            if (!expected.equals(reckoner.reckonerXmlInterface(request))) {
                throw new IllegalStateException("unexpected response");
            }
            done++;
        }
        calls.add(done);
    }

    /** The request with a padding element inside the root, filled up to size bytes. */
    private static String padded(String request, int size) {
        String root = "<RECKONER-INTERFACE>";
        String head = root + "<PAD>";
        String tail = "</PAD>" + request.substring(root.length());
        return head + "x".repeat(size - head.length() - tail.length()) + tail;
    }
}
