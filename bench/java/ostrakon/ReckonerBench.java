package ostrakon;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.DoubleAdder;
import java.util.function.DoubleSupplier;
import java.util.function.IntFunction;
import java.util.function.Supplier;
import java.util.function.UnaryOperator;

/**
 * The JNI door against its floors and against pure Java, in one JVM. Each
 * kind of request is a pool of distinct requests from a seeded generator
 * (random operands and operation; at 2 KB and 32,767 bytes padded with text,
 * with one comment or with dense markup before the fields), sent in turn;
 * every thread starts at a place of its own in the pool. On one thread
 * (nanoseconds per call) and on sixteen (calls per second, summed). After a
 * warm-up the rows take turns in every round, and each figure is the median
 * of its rounds. One repeated request is a best-case row beside the others.
 * Usage: {@code ReckonerBench [rounds] [seconds per turn] [kind...]}.
 */
public final class ReckonerBench {
    private static final int BUFFER_SIZE = 32_767;
    private static final int THREADS = 16;
    private static final double WARM_UP_SECONDS = 1.5;
    private static final String ROOT = "<RECKONER-INTERFACE>";
    private static final String END = "</RECKONER-INTERFACE>";

    /** A way to answer a request; each thread gets its own. */
    private record Row(String name, Supplier<UnaryOperator<String>> perThread) {}

    /** Distinct requests of one size and shape; the pool's size is a power of two. */
    private record Kind(String name, String[] requests) {}

    private static long sink;

    private ReckonerBench() {}

    public static void main(String[] args) throws Exception {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 5;
        double seconds = args.length > 1 ? Double.parseDouble(args[1]) : 0.2;
        List<String> only = Arrays.asList(args).subList(Math.min(2, args.length), args.length);
        List<Kind> kinds = new ArrayList<>();
        kinds.add(new Kind("133 B", example(1024)));
        for (int size : new int[] {2048, BUFFER_SIZE}) {
            String label = size == BUFFER_SIZE ? "32,767 B" : "2 KB";
            int pool = size == BUFFER_SIZE ? 256 : 1024;
            kinds.add(new Kind(label + " text", padded(pool, size, "text")));
            kinds.add(new Kind(label + " comment", padded(pool, size, "comment")));
            kinds.add(new Kind(label + " markup", padded(pool, size, "markup")));
        }
        List<Row> rows = List.of(
                new Row("original floor", () -> ExchangeFloor::originalFloor),
                new Row("lean, UTF-16", () -> r -> ExchangeFloor.lean(r, ExchangeFloor.UTF16_PIECES)),
                new Row("lean, JVM's", () -> r -> ExchangeFloor.lean(r, ExchangeFloor.JVM_CONVERSION)),
                new Row("lean + XML2CALC", () -> ExchangeFloor::leanXml2calc),
                new Row("native", () -> new Reckoner()::reckonerXmlInterface),
                new Row("previous entry", () -> ExchangeFloor::previousEntry),
                new Row("StAX", () -> new StaxReckoner()::reckon),
                new Row("indexOf", () -> new IndexOfReckoner()::reckon));
        List<Row> shortRows = new ArrayList<>(rows);
        shortRows.add(new Row("lean, NewString", () -> ExchangeFloor::leanNewString));
        shortRows.add(new Row("native, same request", () -> {
            Reckoner reckoner = new Reckoner();
            String same = Reckoner.request(12, Operation.ADD, 30);
            return r -> reckoner.reckonerXmlInterface(same);
        }));
        for (Kind kind : kinds) {
            checkAnswers(kind, rows);
        }
        System.out.printf("%s %s, the entry's reading %s; %d rounds, %.2f s per turn%n",
                System.getProperty("java.vm.name"), System.getProperty("java.version"),
                ExchangeFloor.chosenReading() == ExchangeFloor.UTF16_PIECES ? "UTF-16 in pieces" : "the JVM's",
                rounds, seconds);
        System.out.printf("| request | row | ns/call, 1 thread | calls/s, %d threads |%n|---|---|---:|---:|%n", THREADS);
        for (Kind kind : kinds) {
            if (only.isEmpty() || only.contains(kind.name())) {
                measure(kind, kind.name().equals("133 B") ? shortRows : rows, rounds, seconds);
            }
        }
        if (sink == 42) {
            System.out.println();
        }
    }

    /** Every row that computes answers each of the first requests as the library does. */
    private static void checkAnswers(Kind kind, List<Row> rows) {
        Reckoner reckoner = new Reckoner();
        for (Row row : rows) {
            UnaryOperator<String> call = row.perThread().get();
            boolean computes = !row.name().startsWith("original") && !row.name().startsWith("lean,");
            for (int i = 0; i < 64; i++) {
                String request = kind.requests()[i];
                String expected = reckoner.reckonerXmlInterface(request);
                String answer = call.apply(request);
                if (computes ? !expected.equals(answer) : answer == null) {
                    throw new IllegalStateException(row.name() + " answers " + kind.name() + " request " + i
                            + " with " + answer + ", not " + expected);
                }
            }
        }
    }

    private static void measure(Kind kind, List<Row> rows, int rounds, double seconds) throws Exception {
        for (Row row : rows) {
            callFor(row.perThread().get(), kind.requests(), 0, WARM_UP_SECONDS / rows.size());
        }
        double[][] nanos = new double[rows.size()][rounds];
        double[][] rates = new double[rows.size()][rounds];
        for (int round = 0; round < rounds; round++) {
            for (int turn = 0; turn < rows.size(); turn++) {
                int r = (round + turn) % rows.size();
                nanos[r][round] = 1e9 / callFor(rows.get(r).perThread().get(), kind.requests(), round, seconds);
                rates[r][round] = callsPerSecond(rows.get(r), kind.requests(), seconds);
            }
        }
        for (int r = 0; r < rows.size(); r++) {
            System.out.printf("| %s | %s | %,.0f | %,.0f |%n", kind.name(), rows.get(r).name(), median(nanos[r]),
                    median(rates[r]));
        }
    }

    /** Calls on this thread for the given time, the pool's requests in turn from start; returns calls per second. */
    private static double callFor(UnaryOperator<String> call, String[] requests, int start, double seconds) {
        int mask = requests.length - 1;
        int next = start;
        long begin = System.nanoTime();
        long deadline = begin + (long) (seconds * 1e9);
        long calls = 0;
        long length = 0;
        long now;
        do {
            for (int i = 0; i < 64; i++) {
                length += call.apply(requests[next++ & mask]).length();
            }
            calls += 64;
            now = System.nanoTime();
        } while (now < deadline);
        sink += length;
        return calls * 1e9 / (now - begin);
    }

    private static double callsPerSecond(Row row, String[] requests, double seconds) throws Exception {
        return summedOverThreads(THREADS, t -> {
            UnaryOperator<String> call = row.perThread().get();
            int first = t * requests.length / THREADS;
            return () -> callFor(call, requests, first, seconds);
        });
    }

    /**
     * Starts the threads together, each running what {@code perThread} gives
     * it for its index (made on this thread), and sums what they return.
     */
    static double summedOverThreads(int threads, IntFunction<DoubleSupplier> perThread) throws Exception {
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

    static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int middle = sorted.length / 2;
        return sorted.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    /** Requests shaped as the example (two two-digit operands), 133 bytes each. */
    private static String[] example(int count) {
        Random random = new Random(133);
        String[] requests = new String[count];
        for (int i = 0; i < count; i++) {
            requests[i] = Reckoner.request(10 + random.nextInt(90),
                    Operation.values()[random.nextInt(3)], 10 + random.nextInt(90));
        }
        return requests;
    }

    /** Whole requests of exactly size bytes, any 32-bit operands, the shape's filler before the fields. */
    static String[] padded(int count, int size, String shape) {
        Random random = new Random(size * 31L + shape.hashCode());
        String[] requests = new String[count];
        for (int i = 0; i < count; i++) {
            String fields = Reckoner.request(random.nextInt(),
                    Operation.values()[random.nextInt(3)], random.nextInt());
            fields = fields.substring(ROOT.length(), fields.length() - END.length());
            int room = size - ROOT.length() - fields.length() - END.length();
            requests[i] = ROOT + filler(shape, room) + fields + END;
        }
        return requests;
    }

    private static String filler(String shape, int bytes) {
        return switch (shape) {
            case "text" -> "<PAD>" + "x".repeat(bytes - 11) + "</PAD>";
            case "comment" -> "<!--" + "x".repeat(bytes - 7) + "-->";
            default -> {
                String element = "<e a=\"1\">t</e>";
                String elements = element.repeat(bytes / element.length());
                yield elements + " ".repeat(bytes - elements.length());
            }
        };
    }
}
