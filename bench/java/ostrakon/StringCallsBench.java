package ostrakon;

import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Random;
import java.util.function.ToIntFunction;

/**
 * What the JVM's string calls cost, one call at a time, on 64 distinct ASCII
 * strings of each size from a seeded generator; the answer's three ways, which
 * take no request, once beside each size, their figure the median of the
 * three. Each figure is the median of the rounds, in ns per call.
 * Usage: {@code StringCallsBench [rounds]}.
 */
public final class StringCallsBench {
    private static final String ANSWER_UTF = "`NewStringUTF`, the 219-byte answer";
    private static final String ANSWER_UTF16 = "`NewString`, the same from UTF-16";
    private static final String ANSWER_LATIN1 = "a byte array and String's ISO 8859-1 constructor";

    private static long sink;

    private StringCallsBench() {}

    public static void main(String[] args) {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 7;
        Map<String, ToIntFunction<String>> calls = new LinkedHashMap<>();
        calls.put("`GetStringUTFLength`", StringCalls::utfLength);
        calls.put("`GetStringUTFRegion`", StringCalls::utfRegion);
        calls.put("`GetStringRegion`, whole", StringCalls::region);
        calls.put("`GetStringRegion`, pieces of 2,048", StringCalls::regionPieces);
        calls.put("`GetStringCritical` and release", StringCalls::critical);
        calls.put("`GetStringUTFChars` and release", StringCalls::utfChars);
        calls.put(ANSWER_UTF, s -> StringCalls.newStringUtf().length());
        calls.put(ANSWER_UTF16, s -> StringCalls.newString().length());
        calls.put(ANSWER_LATIN1, s -> StringCalls.newStringLatin1().length());
        int[] sizes = {133, 2048, 32_767};
        System.out.printf("%s %s; %d rounds; ns per call%n", System.getProperty("java.vm.name"),
                System.getProperty("java.version"), rounds);
        System.out.println("| call | 133 B | 2 KB | 32,767 B |");
        System.out.println("|---|---:|---:|---:|");
        double[][] figures = new double[calls.size()][sizes.length];
        for (int z = 0; z < sizes.length; z++) {
            String[] pool = strings(sizes[z]);
            int c = 0;
            for (ToIntFunction<String> call : calls.values()) {
                figures[c++][z] = median(call, pool, rounds, sizes[z] > 4096 ? 20_000 : 200_000);
            }
        }
        int c = 0;
        for (String name : calls.keySet()) {
            double[] row = figures[c++];
            if (name.equals(ANSWER_UTF) || name.equals(ANSWER_UTF16) || name.equals(ANSWER_LATIN1)) {
                double[] sorted = row.clone();
                Arrays.sort(sorted);
                System.out.printf("| %s | %,.0f | | |%n", name, sorted[1]);
            } else {
                System.out.printf("| %s | %,.0f | %,.0f | %,.0f |%n", name, row[0], row[1], row[2]);
            }
        }
        if (sink == 42) {
            System.out.println();
        }
    }

    private static double median(ToIntFunction<String> call, String[] pool, int rounds, int calls) {
        double[] nanos = new double[rounds + 1];
        for (int round = 0; round <= rounds; round++) {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) {
                sink += call.applyAsInt(pool[i & (pool.length - 1)]);
            }
            nanos[round] = (System.nanoTime() - start) / (double) calls;
        }
        // The first round warms up.
        double[] measured = Arrays.copyOfRange(nanos, 1, nanos.length);
        Arrays.sort(measured);
        return measured[measured.length / 2];
    }

    private static String[] strings(int size) {
        Random random = new Random(size);
        String[] pool = new String[64];
        for (int i = 0; i < pool.length; i++) {
            StringBuilder text = new StringBuilder(size);
            while (text.length() < size) {
                text.append((char) (0x20 + random.nextInt(0x5F)));
            }
            pool[i] = text.toString();
        }
        return pool;
    }
}
