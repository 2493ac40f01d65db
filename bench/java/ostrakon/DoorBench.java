package ostrakon;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.CharBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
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
    private static final String ALONE = "XML2CALC alone";

    /** Distinct requests, and for the example's shape the fields they set. */
    private record Kind(String name, String[] requests, int[] operands1, Operation[] operations, int[] operands2) {
        int mask() {
            return requests.length - 1;
        }
    }

    /**
     * A way to answer the requests; each thread gets its own batch. Every
     * row loops in a lambda of its own, so that the call it measures is
     * the only one at its call site and is inlined there.
     */
    private record Row(String name, Supplier<Rounds.Batch> perThread) {}

    private DoorBench() {}

    public static void main(String[] args) throws Exception {
        Rounds rounds = new Rounds(args);
        List<Kind> kinds = new ArrayList<>();
        kinds.add(example(1024));
        kinds.add(padded("2 KB text", 1024, 2048, "text"));
        for (String shape : new String[] {"text", "comment", "markup"}) {
            kinds.add(padded("32,767 B " + shape, 256, 32_767, shape));
        }
        // Past the first calls, which on release 22 on go through JNI.
        for (int i = 0; i < 4096; i++) {
            Rounds.sink += new Reckoner().compute(i, Operation.ADD, 1).result();
        }
        System.out.printf("%s %s, the typed calls by %s; %d rounds, %.2f s per turn%n",
                System.getProperty("java.vm.name"), System.getProperty("java.version"), doorClass(), rounds.rounds,
                rounds.seconds);
        System.out.printf("| request | row | ns/call, 1 thread | / %s | calls/s, %d threads | / %s |%n"
                + "|---|---|---:|---:|---:|---:|%n", ALONE, THREADS, ALONE);
        for (Kind kind : kinds) {
            if (rounds.wants(kind.name())) {
                List<Row> rows = rows(kind);
                check(kind, rows);
                measure(kind, rows, rounds);
            }
        }
        if (Rounds.sink == 42) {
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
        rows.add(new Row(ALONE, () -> (next, count) -> ExchangeFloor.xml2calcRun(pool, next, count)));
        rows.add(new Row("respond, result", () -> {
            Reckoner reckoner = new Reckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.respond(kind.requests()[(next + i) & kind.mask()]).result();
                }
                return sum;
            };
        }));
        rows.add(new Row("respond, message", () -> {
            Reckoner reckoner = new Reckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.respond(kind.requests()[(next + i) & kind.mask()]).message().length();
                }
                return sum;
            };
        }));
        rows.add(new Row("native method", () -> {
            Reckoner reckoner = new Reckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += reckoner.reckonerXmlInterface(kind.requests()[(next + i) & kind.mask()]).length();
                }
                return sum;
            };
        }));
        rows.add(new Row("StAX", () -> {
            StaxReckoner stax = new StaxReckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    sum += stax.reckon(kind.requests()[(next + i) & kind.mask()]).length();
                }
                return sum;
            };
        }));
        rows.add(new Row("respond by JNI, result", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += JniDoor.respond(kind.requests()[(next + i) & kind.mask()])[Record.RESULT];
            }
            return sum;
        }));
        rows.add(new Row("respond by a direct buffer, result", () -> {
            ByteBuffer exchange = ByteBuffer.allocateDirect(2 * ThreadUnits.MOST).order(ByteOrder.nativeOrder());
            CharBuffer units = exchange.asCharBuffer();
            long address = ExchangeFloor.address(exchange);
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = kind.requests()[(next + i) & kind.mask()];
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
        rows.add(new Row("respond by units, result", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                String request = kind.requests()[(next + i) & kind.mask()];
                byte[] record = new byte[Record.SIZE];
                Reckoner.respondUnits(ThreadUnits.of(request), request.length(), record);
                sum += new Answer(record).result();
            }
            return sum;
        }));
        rows.add(new Row("string in, pieces", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += ExchangeFloor.stringIn(kind.requests()[(next + i) & kind.mask()]);
            }
            return sum;
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("bytes in, ISO 8859-1 copy, " + (critical ? "critical" : "region"),
                    () -> (next, count) -> {
                        long sum = 0;
                        for (int i = 0; i < count; i++) {
                            byte[] bytes = kind.requests()[(next + i) & kind.mask()].getBytes(StandardCharsets.ISO_8859_1);
                            sum += ExchangeFloor.bytesIn(bytes, bytes.length, critical);
                        }
                        return sum;
                    }));
        }
        rows.add(new Row("bytes in, deprecated getBytes, region", () -> {
            byte[] room = new byte[ThreadUnits.MOST];
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = kind.requests()[(next + i) & kind.mask()];
                    request.getBytes(0, request.length(), room, 0);
                    sum += ExchangeFloor.bytesIn(room, request.length(), false);
                }
                return sum;
            };
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("units in, " + (critical ? "critical" : "region"), () -> (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    String request = kind.requests()[(next + i) & kind.mask()];
                    sum += ExchangeFloor.unitsIn(ThreadUnits.of(request), request.length(), critical);
                }
                return sum;
            }));
        }
        if (kind.operands1() != null) {
            addComputeRows(kind, rows);
        }
        return rows;
    }

    private static void addComputeRows(Kind kind, List<Row> rows) {
        rows.add(new Row("compute, result", () -> {
            Reckoner reckoner = new Reckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    int r = (next + i) & kind.mask();
                    sum += reckoner.compute(kind.operands1()[r], kind.operations()[r], kind.operands2()[r]).result();
                }
                return sum;
            };
        }));
        rows.add(new Row("compute, message", () -> {
            Reckoner reckoner = new Reckoner();
            return (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    int r = (next + i) & kind.mask();
                    sum += reckoner.compute(kind.operands1()[r], kind.operations()[r], kind.operands2()[r]).message()
                            .length();
                }
                return sum;
            };
        }));
        rows.add(new Row("compute, new Reckoner a call", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                int r = (next + i) & kind.mask();
                sum += new Reckoner().compute(kind.operands1()[r], kind.operations()[r], kind.operands2()[r]).result();
            }
            return sum;
        }));
        rows.add(new Row("respond, new Reckoner a call", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                sum += new Reckoner().respond(kind.requests()[(next + i) & kind.mask()]).result();
            }
            return sum;
        }));
        rows.add(new Row("compute by JNI, result", () -> (next, count) -> {
            long sum = 0;
            for (int i = 0; i < count; i++) {
                int r = (next + i) & kind.mask();
                sum += JniDoor.compute(kind.operands1()[r], kind.operations()[r].symbol(),
                        kind.operands2()[r])[Record.RESULT];
            }
            return sum;
        }));
        for (boolean critical : new boolean[] {true, false}) {
            rows.add(new Row("record out, " + (critical ? "critical" : "region"), () -> (next, count) -> {
                long sum = 0;
                for (int i = 0; i < count; i++) {
                    byte[] record = new byte[Record.SIZE];
                    sum += ExchangeFloor.recordOut(record, critical) + record[0];
                }
                return sum;
            }));
        }
        rows.add(new Row("record as a packed value, result", () -> (next, count) -> {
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
            return (next, count) -> {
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

    private static void measure(Kind kind, List<Row> rows, Rounds rounds) throws Exception {
        List<Supplier<Rounds.Batch>> batches = new ArrayList<>();
        for (Row row : rows) {
            batches.add(row.perThread());
        }
        List<Rounds.Figures> figures = rounds.measure(batches, kind.requests().length, THREADS);
        Rounds.Figures alone = figures.get(0);
        for (int r = 0; r < rows.size(); r++) {
            Rounds.Figures row = figures.get(r);
            System.out.printf("| %s | %s | %,.0f | %.2f | %,.0f | %.2f |%n", kind.name(), rows.get(r).name(),
                    row.nanos(), row.nanos() / alone.nanos(), row.rate(), row.rate() / alone.rate());
        }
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
