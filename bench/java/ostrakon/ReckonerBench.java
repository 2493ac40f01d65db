package ostrakon;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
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
    private static final String ROOT = "<RECKONER-INTERFACE>";
    private static final String END = "</RECKONER-INTERFACE>";

    /** A way to answer a request; each thread gets its own. */
    private record Row(String name, Supplier<UnaryOperator<String>> perThread) {}

    /** Distinct requests of one size and shape; the pool's size is a power of two. */
    private record Kind(String name, String[] requests) {}

    private ReckonerBench() {}

    public static void main(String[] args) throws Exception {
        Rounds rounds = new Rounds(args);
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
                rounds.rounds, rounds.seconds);
        System.out.printf("| request | row | ns/call, 1 thread | calls/s, %d threads |%n|---|---|---:|---:|%n", THREADS);
        for (Kind kind : kinds) {
            if (rounds.wants(kind.name())) {
                measure(kind, kind.name().equals("133 B") ? shortRows : rows, rounds);
            }
        }
        if (Rounds.sink == 42) {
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

    private static void measure(Kind kind, List<Row> rows, Rounds rounds) throws Exception {
        String[] requests = kind.requests();
        int mask = requests.length - 1;
        List<Supplier<Rounds.Batch>> batches = new ArrayList<>();
        for (Row row : rows) {
            batches.add(() -> {
                UnaryOperator<String> call = row.perThread().get();
                return (next, count) -> {
                    long length = 0;
                    for (int i = 0; i < count; i++) {
                        length += call.apply(requests[(next + i) & mask]).length();
                    }
                    return length;
                };
            });
        }
        List<Rounds.Figures> figures = rounds.measure(batches, requests.length, THREADS);
        for (int r = 0; r < rows.size(); r++) {
            System.out.printf("| %s | %s | %,.0f | %,.0f |%n", kind.name(), rows.get(r).name(), figures.get(r).nanos(),
                    figures.get(r).rate());
        }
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
