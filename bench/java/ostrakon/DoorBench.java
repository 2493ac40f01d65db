package ostrakon;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.CharBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.function.Supplier;

/**
 * The typed door against the library alone, in one JVM: XML2CALC timed in
 * native code on the same requests (each copied into the thread's buffer,
 * many to a call), the typed calls {@code compute} and {@code respond} with
 * the answer then asked for its result or its message, the native method,
 * StAX, and the door's steps alone (its array moves each way). Each kind of
 * request is a pool of distinct requests from a seeded generator, sent in
 * turn from a place of each thread's own; one repeated request is a
 * best-case row. After a warm-up the rows take turns in every round; a
 * figure is the median of the rounds, on one thread (ns per call) and on
 * sixteen (calls per second, summed), with the row's ratio to XML2CALC
 * alone. Usage: {@code DoorBench [rounds] [seconds per turn] [kind...]}.
 */
public final class DoorBench {
    private static final int THREADS = 16;
    private static final int BATCH = 64;
    private static final double WARM_UP_SECONDS = 1.5;
    private static final String ALONE = "XML2CALC alone";

    /** Distinct requests, and for the example's shape the fields they set. */
    private record Kind(String name, String[] requests, int[] operands1, Operation[] operations, int[] operands2) {
        int mask() {
            return requests.length - 1;
        }
    }

    /** Calls {@code count} requests of the kind from {@code next} on; returns something of each answer. */
    private interface Batch {
        long run(Kind kind, int next, int count);
    }

    /**
     * A way to answer the requests; each thread gets its own batch. Every
     * row loops in a lambda of its own, so that the call it measures is
     * the only one at its call site and is inlined there.
     */
    private record Row(String name, Supplier<Batch> perThread) {}

    private static long sink;

    private DoorBench() {}

    public static void main(String[] args) throws Exception {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 5;
        double seconds = args.length > 1 ? Double.parseDouble(args[1]) : 0.2;
        List<String> only = Arrays.asList(args).subList(Math.min(2, args.length), args.length);
        List<Kind> kinds = new ArrayList<>();
        kinds.add(example(1024));
        kinds.add(padded("2 KB text", 1024, 2048, "text"));
        for (String shape : new String[] {"text", "comment", "markup"}) {
            kinds.add(padded("32,767 B " + shape, 256, 32_767, shape));
        }
        // Past the first calls, which on release 22 on go through JNI.
        for (int i = 0; i < 4096; i++) {
            sink += new Reckoner().compute(i, Operation.ADD, 1).result();
        }
        System.out.printf("%s %s, the typed calls by %s; %d rounds, %.2f s per turn%n",
                System.getProperty("java.vm.name"), System.getProperty("java.version"), doorClass(), rounds, seconds);
        System.out.printf("| request | row | ns/call, 1 thread | / %s | calls/s, %d threads | / %s |%n"
                + "|---|---|---:|---:|---:|---:|%n", ALONE, THREADS, ALONE);
        for (Kind kind : kinds) {
            if (only.isEmpty() || only.contains(kind.name())) {
                List<Row> rows = rows(kind);
                check(kind, rows);
                measure(kind, rows, rounds, seconds);
            }
        }
        if (sink == 42) {
            System.out.println();
        }
    }

    /** Which door the typed calls take on this JVM once past their first calls. */
    private static String doorClass() {
        try {
            java.lang.reflect.Field ready = Door.class.getDeclaredField("foreignReady");
            ready.setAccessible(true);
            return ready.getBoolean(null) ? "foreign functions" : "JNI";
        } catch (ReflectiveOperationException e) {
            return "JNI";
        }
    }

    @SuppressWarnings("deprecation") // String.getBytes(int, int, byte[], int), a row of its own
    private static List<Row> rows(Kind kind) {
        long pool = pool(kind);
        List<Row> rows = new ArrayList<>();
        rows.add(new Row(ALONE, () -> (k, next, count) -> ExchangeFloor.xml2calcRun(pool, next, count)));
        rows.add(new Row("respond, result", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.respond(k.requests()[(next + i) & k.mask()]).result();
                }
                return sum;
            };
        }));
        rows.add(new Row("respond, message", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.respond(k.requests()[(next + i) & k.mask()]).message().length();
                }
                return sum;
            };
        }));
        rows.add(new Row("native method", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.reckonerXmlInterface(k.requests()[(next + i) & k.mask()]).length();
                }
                return sum;
            };
        }));
        rows.add(new Row("StAX", () -> {
            StaxReckoner stax = new StaxReckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += stax.reckon(k.requests()[(next + i) & k.mask()]).length();
                }
                return sum;
            };
        }));
        rows.add(new Row("respond by JNI, result", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += JniDoor.respond(k.requests()[(next + i) & k.mask()])[Record.RESULT];
            }
            return sum;
        }));
        rows.add(new Row("respond by a direct buffer, result", () -> {
            ByteBuffer exchange = ByteBuffer.allocateDirect(2 * ThreadUnits.MOST).order(ByteOrder.nativeOrder());
            CharBuffer units = exchange.asCharBuffer();
            long address = ExchangeFloor.address(exchange);
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = k.requests()[(next + i) & k.mask()];
                    units.clear();
                    units.put(ThreadUnits.of(request), 0, request.length());
                    byte[] record = new byte[Record.SIZE];
                    if (ExchangeFloor.respondAt(address, request.length()) == JniDoor.ACCEPTED) {
                        exchange.clear();
                        exchange.get(record);
                    }
                    sum += new Answer(record).result();
                }
                return sum;
            };
        }));
        rows.add(new Row("respond by units, result", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                String request = k.requests()[(next + i) & k.mask()];
                byte[] record = new byte[Record.SIZE];
                Reckoner.respondUnits(ThreadUnits.of(request), request.length(), record);
                sum += new Answer(record).result();
            }
            return sum;
        }));
        rows.add(new Row("string in, pieces", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += ExchangeFloor.stringIn(k.requests()[(next + i) & k.mask()]);
            }
            return sum;
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("bytes in, ISO 8859-1 copy, " + (critical ? "critical" : "region"),
                    () -> (k, next, count) -> {
                        long sum = 0;
                        for (int i = 0; i < count; i++) {
                            byte[] bytes = k.requests()[(next + i) & k.mask()].getBytes(StandardCharsets.ISO_8859_1);
                            sum += ExchangeFloor.bytesIn(bytes, bytes.length, critical);
                        }
                        return sum;
                    }));
        }
        rows.add(new Row("bytes in, deprecated getBytes, region", () -> {
            byte[] room = new byte[ThreadUnits.MOST];
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = k.requests()[(next + i) & k.mask()];
                    request.getBytes(0, request.length(), room, 0);
                    sum += ExchangeFloor.bytesIn(room, request.length(), false);
                }
                return sum;
            };
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("units in, " + (critical ? "critical" : "region"), () -> (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = k.requests()[(next + i) & k.mask()];
                    sum += ExchangeFloor.unitsIn(ThreadUnits.of(request), request.length(), critical);
                }
                return sum;
            }));
        }
        if (kind.operands1() != null) {
            addComputeRows(rows);
        }
        return rows;
    }

    private static void addComputeRows(List<Row> rows) {
        rows.add(new Row("compute, result", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    int r = (next + i) & k.mask();
                    sum += reckoner.compute(k.operands1()[r], k.operations()[r], k.operands2()[r]).result();
                }
                return sum;
            };
        }));
        rows.add(new Row("compute, message", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    int r = (next + i) & k.mask();
                    sum += reckoner.compute(k.operands1()[r], k.operations()[r], k.operands2()[r]).message().length();
                }
                return sum;
            };
        }));
        rows.add(new Row("compute, new Reckoner a call", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                int r = (next + i) & k.mask();
                sum += new Reckoner().compute(k.operands1()[r], k.operations()[r], k.operands2()[r]).result();
            }
            return sum;
        }));
        rows.add(new Row("respond, new Reckoner a call", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += new Reckoner().respond(k.requests()[(next + i) & k.mask()]).result();
            }
            return sum;
        }));
        rows.add(new Row("compute by JNI, result", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                int r = (next + i) & k.mask();
                sum += JniDoor.compute(k.operands1()[r], k.operations()[r].symbol(), k.operands2()[r])[Record.RESULT];
            }
            return sum;
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("record out, " + (critical ? "critical" : "region"), () -> (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    byte[] record = new byte[Record.SIZE];
                    sum += ExchangeFloor.recordOut(record, critical) + record[0];
                }
                return sum;
            }));
        }
        rows.add(new Row("record as a packed value, result", () -> (k, next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                long packed = ExchangeFloor.recordPacked(next + i);
                // The result as the calculator gives it for 27-bit operands and '+'.
                sum += (packed << 37 >> 37) + (packed << 10 >> 37) + (packed >>> 54);
            }
            return sum;
        }));
        rows.add(new Row("compute, same request (best case)", () -> {
            Reckoner reckoner = new Reckoner();
            return (k, next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.compute(12, Operation.ADD, 30).result();
                }
                return sum;
            };
        }));
    }

    /** Every typed row answers the first requests as the native method does. */
    private static void check(Kind kind, List<Row> rows) {
        Reckoner reckoner = new Reckoner();
        for (int i = 0; i < 64; i++) {
            String expected = reckoner.reckonerXmlInterface(kind.requests()[i]);
            if (!reckoner.respond(kind.requests()[i]).document().equals(expected)) {
                throw new IllegalStateException("respond answers " + kind.name() + " request " + i + " otherwise");
            }
            if (kind.operands1() != null && !reckoner.compute(kind.operands1()[i], kind.operations()[i],
                    kind.operands2()[i]).document().equals(expected)) {
                throw new IllegalStateException("compute answers " + kind.name() + " request " + i + " otherwise");
            }
        }
    }

    private static void measure(Kind kind, List<Row> rows, int rounds, double seconds) throws Exception {
        for (Row row : rows) {
            callFor(row.perThread().get(), kind, 0, WARM_UP_SECONDS / rows.size());
        }
        double[][] nanos = new double[rows.size()][rounds];
        double[][] rates = new double[rows.size()][rounds];
        for (int round = 0; round < rounds; round++) {
            for (int turn = 0; turn < rows.size(); turn++) {
                int r = (round + turn) % rows.size();
                nanos[r][round] = 1e9 / callFor(rows.get(r).perThread().get(), kind, round, seconds);
                rates[r][round] = callsPerSecond(rows.get(r), kind, seconds);
            }
        }
        double aloneNanos = ReckonerBench.median(nanos[0]);
        double aloneRate = ReckonerBench.median(rates[0]);
        for (int r = 0; r < rows.size(); r++) {
            double n = ReckonerBench.median(nanos[r]);
            double rate = ReckonerBench.median(rates[r]);
            System.out.printf("| %s | %s | %,.0f | %.2f | %,.0f | %.2f |%n", kind.name(), rows.get(r).name(), n,
                    n / aloneNanos, rate, rate / aloneRate);
        }
    }

    /** Calls on this thread for the given time; returns calls per second. */
    private static double callFor(Batch batch, Kind kind, int start, double seconds) {
        int next = start;
        long begin = System.nanoTime();
        long deadline = begin + (long) (seconds * 1e9);
        long calls = 0;
        long escape = 0;
        long now;
        do {
            escape += batch.run(kind, next, BATCH);
            next += BATCH;
            calls += BATCH;
            now = System.nanoTime();
        } while (now < deadline);
        sink += escape;
        return calls * 1e9 / (now - begin);
    }

    private static double callsPerSecond(Row row, Kind kind, double seconds) throws Exception {
        return ReckonerBench.summedOverThreads(THREADS, t -> {
            Batch batch = row.perThread().get();
            int first = t * kind.requests().length / THREADS;
            return () -> callFor(batch, kind, first, seconds);
        });
    }

    /** The kind's requests in native memory for XML2CALC alone, as the entry reads them. */
    private static long pool(Kind kind) {
        byte[][] bytes = new byte[kind.requests().length][];
        int[] starts = new int[bytes.length + 1];
        for (int i = 0; i < bytes.length; i++) {
            // The generators make ASCII only, whose modified UTF-8 is its bytes.
            bytes[i] = kind.requests()[i].getBytes(StandardCharsets.US_ASCII);
            starts[i + 1] = starts[i] + bytes[i].length;
        }
        byte[] all = new byte[starts[bytes.length]];
        for (int i = 0; i < bytes.length; i++) {
            System.arraycopy(bytes[i], 0, all, starts[i], bytes[i].length);
        }
        return ExchangeFloor.newPool(all, starts);
    }

    /** Requests shaped as the example: two two-digit operands and any of the operations, 133 bytes each. */
    private static Kind example(int count) {
        Random random = new Random(133);
        String[] requests = new String[count];
        int[] operands1 = new int[count];
        int[] operands2 = new int[count];
        Operation[] operations = new Operation[count];
        for (int i = 0; i < count; i++) {
            operands1[i] = 10 + random.nextInt(90);
            operations[i] = Operation.values()[random.nextInt(3)];
            operands2[i] = 10 + random.nextInt(90);
            requests[i] = Reckoner.request(operands1[i], operations[i], operands2[i]);
        }
        return new Kind("133 B", requests, operands1, operations, operands2);
    }

    private static Kind padded(String name, int count, int size, String shape) {
        return new Kind(name, ReckonerBench.padded(count, size, shape), null, null, null);
    }
}
