package ostrakon;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.DoubleAdder;
import java.util.function.Supplier;
import java.util.function.UnaryOperator;

/**
 * The JNI door against its floor and against pure Java, in one JVM: the
 * library's native method; the harness's own native method doing only the
 * entry's buffer work and JVM string calls (the floor); the same job with
 * StAX. For a short request and for one that fills the exchange buffer, on
 * one thread (nanoseconds per call) and on sixteen (calls per second). After
 * a warm-up, the rows take turns in every round, and each figure is the
 * median of its rounds. Usage: {@code ReckonerBench [rounds] [seconds per turn]}.
 */
public final class ReckonerBench {
    private static final int BUFFER_SIZE = 32_767;
    private static final int THREADS = 16;
    private static final double WARM_UP_SECONDS = 2.0;

    /** A way to answer a request; each thread gets its own. */
    private record Row(String name, Supplier<UnaryOperator<String>> perThread) {}

    private static long sink;

    private ReckonerBench() {}

    public static void main(String[] args) throws Exception {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 9;
        double seconds = args.length > 1 ? Double.parseDouble(args[1]) : 0.25;
        String small = Reckoner.request(12, Operation.ADD, 30);
        String full = padded(small, BUFFER_SIZE);
        List<Row> rows = List.of(
                new Row("native", () -> new Reckoner()::reckonerXmlInterface),
                new Row("floor", () -> ExchangeFloor::exchange),
                new Row("StAX", () -> new StaxReckoner()::reckon));
        String expected = new Reckoner().reckonerXmlInterface(small);
        for (Row row : rows) {
            for (String request : List.of(small, full)) {
                String answer = row.perThread().get().apply(request);
                if (!expected.equals(answer)) {
                    throw new IllegalStateException(row.name() + " answers " + answer);
                }
            }
        }
        System.out.printf("%d rounds, %.2f s per turn, %d threads for the calls per second%n",
                rounds, seconds, THREADS);
        System.out.printf("%-8s %-7s %12s %14s%n", "request", "row", "ns/call", "calls/s x" + THREADS);
        for (String request : List.of(small, full)) {
            measure(request, rows, rounds, seconds);
        }
        if (sink == 42) {
            System.out.println();
        }
    }

    private static void measure(String request, List<Row> rows, int rounds, double seconds) throws Exception {
        for (Row row : rows) {
            callFor(row.perThread().get(), request, WARM_UP_SECONDS / rows.size());
        }
        double[][] nanos = new double[rows.size()][rounds];
        double[][] rates = new double[rows.size()][rounds];
        for (int round = 0; round < rounds; round++) {
            for (int turn = 0; turn < rows.size(); turn++) {
                int r = (round + turn) % rows.size();
                nanos[r][round] = 1e9 / callFor(rows.get(r).perThread().get(), request, seconds);
                rates[r][round] = callsPerSecond(rows.get(r), request, seconds);
            }
        }
        for (int r = 0; r < rows.size(); r++) {
            System.out.printf("%-8s %-7s %12.0f %14.0f%n",
                    request.length() + " B", rows.get(r).name(), median(nanos[r]), median(rates[r]));
        }
    }

    /** Calls on this thread for the given time; returns calls per second. */
    private static double callFor(UnaryOperator<String> call, String request, double seconds) {
        long start = System.nanoTime();
        long deadline = start + (long) (seconds * 1e9);
        long calls = 0;
        long length = 0;
        long now;
        do {
            for (int i = 0; i < 64; i++) {
                length += call.apply(request).length();
            }
            calls += 64;
            now = System.nanoTime();
        } while (now < deadline);
        sink += length;
        return calls * 1e9 / (now - start);
    }

    private static double callsPerSecond(Row row, String request, double seconds) throws Exception {
        DoubleAdder rates = new DoubleAdder();
        CyclicBarrier start = new CyclicBarrier(THREADS + 1);
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) {
            UnaryOperator<String> call = row.perThread().get();
            Thread worker = new Thread(() -> {
                try {
                    start.await();
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
                rates.add(callFor(call, request, seconds));
            });
            worker.start();
            workers.add(worker);
        }
        start.await();
        for (Thread worker : workers) {
            worker.join();
        }
        return rates.sum();
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int middle = sorted.length / 2;
        return sorted.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    /** The request with a padding element inside the root, filled up to size bytes. */
    private static String padded(String request, int size) {
        String root = "<RECKONER-INTERFACE>";
        String head = root + "<PAD>";
        String tail = "</PAD>" + request.substring(root.length());
        return head + "x".repeat(size - head.length() - tail.length()) + tail;
    }
}
