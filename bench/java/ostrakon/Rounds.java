package ostrakon;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.DoubleAdder;
import java.util.function.DoubleSupplier;
import java.util.function.IntFunction;
import java.util.function.Supplier;

/**
 * How the Java harnesses measure their rows, and their command line
 * {@code [rounds] [seconds per turn] [kind...]}: after a warm-up the rows
 * take turns in every round, each timed on one thread and on threads started
 * together, and each figure is the median of its rounds.
 */
final class Rounds {
    private static final int BATCH = 64;
    private static final double WARM_UP_SECONDS = 1.5;

    /** Something of every answer, so that no call is dropped as unused; the harness prints it where it is 42. */
    static long sink;

    /** Calls {@code count} requests of a pool from {@code next} on; returns something of each answer. */
    interface Batch {
        long run(int next, int count);
    }

    /** A row's medians: nanoseconds per call on one thread, calls per second summed over the threads. */
    record Figures(double nanos, double rate) {}

    final int rounds;
    final double seconds;
    private final List<String> only;

    Rounds(String[] args) {
        rounds = args.length > 0 ? Integer.parseInt(args[0]) : 5;
        seconds = args.length > 1 ? Double.parseDouble(args[1]) : 0.2;
        only = Arrays.asList(args).subList(Math.min(2, args.length), args.length);
    }

    /** Whether the command line names the kind, or names none. */
    boolean wants(String kind) {
        return only.isEmpty() || only.contains(kind);
    }

    /**
     * The rows' figures, each row a batch made anew for every thread that
     * runs it; the threads start at places of their own in the pool.
     */
    List<Figures> measure(List<Supplier<Batch>> rows, int poolSize, int threads) throws Exception {
        for (Supplier<Batch> row : rows) {
            callFor(row.get(), 0, WARM_UP_SECONDS / rows.size());
        }
        double[][] nanos = new double[rows.size()][rounds];
        double[][] rates = new double[rows.size()][rounds];
        for (int round = 0; round < rounds; round++) {
            for (int turn = 0; turn < rows.size(); turn++) {
                int r = (round + turn) % rows.size();
                nanos[r][round] = 1e9 / callFor(rows.get(r).get(), round, seconds);
                rates[r][round] = summedOverThreads(threads, t -> {
                    Batch batch = rows.get(r).get();
                    int first = t * poolSize / threads;
                    return () -> callFor(batch, first, seconds);
                });
            }
        }
        List<Figures> figures = new ArrayList<>();
        for (int r = 0; r < rows.size(); r++) {
            figures.add(new Figures(median(nanos[r]), median(rates[r])));
        }
        return figures;
    }

    /** Calls on this thread for the given time, batch after batch from start on; returns calls per second. */
    private static double callFor(Batch batch, int start, double seconds) {
        int next = start;
        long begin = System.nanoTime();
        long deadline = begin + (long) (seconds * 1e9);
        long calls = 0;
        long escape = 0;
        long now;
        do {
            escape += batch.run(next, BATCH);
            next += BATCH;
            calls += BATCH;
            now = System.nanoTime();
        } while (now < deadline);
        sink += escape;
        return calls * 1e9 / (now - begin);
    }

    /**
     * Starts the threads together, each running what {@code perThread} gives
     * it for its index (made on this thread), and sums what they return.
     */
    private static double summedOverThreads(int threads, IntFunction<DoubleSupplier> perThread) throws Exception {
        DoubleAdder sum = new DoubleAdder();
        CyclicBarrier start = new CyclicBarrier(threads + 1);
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            DoubleSupplier work = perThread.apply(t);
            Thread worker = new Thread(() -> {
                try {
                    start.await();
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
                sum.add(work.getAsDouble());
            });
            worker.start();
            workers.add(worker);
        }
        start.await();
        for (Thread worker : workers) {
            worker.join();
        }
        return sum.sum();
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int middle = sorted.length / 2;
        return sorted.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
}
