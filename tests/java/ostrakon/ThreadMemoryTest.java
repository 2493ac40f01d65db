package ostrakon;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * A thread that ends leaves nothing of the door behind: its exchange
 * buffer, its units array and its record go with it. Run with the whole
 * heap touched at start, so that the resident size grows only with memory
 * outside the heap.
 */
class ThreadMemoryTest {
    private static final int THREADS = 100_000;
    private static final int AT_ONCE = 16;
    /** Far below what the threads would keep if each kept even a few hundred bytes. */
    private static final long BOUND_BYTES = 24L << 20;
    private static final Path STATUS = Paths.get("/proc/self/status");

    @Test
    void shortLivedThreadsKeepTheMemoryFlat() throws Exception {
        assumeTrue(Files.isReadable(STATUS), "the resident size is read from /proc");
        runThreads(5_000);
        long before = residentBytes();
        runThreads(THREADS);
        long grown = residentBytes() - before;
        assertTrue(grown < BOUND_BYTES, () -> THREADS + " threads grew the resident size by " + grown + " bytes");
    }

    /** Threads, AT_ONCE at a time, each making one call: every other a compute, the others a request. */
    private static void runThreads(int count) throws InterruptedException {
        Reckoner reckoner = new Reckoner();
        long[] wrong = new long[1];
        for (int started = 0; started < count; started += AT_ONCE) {
            List<Thread> threads = new ArrayList<>();
            for (int t = 0; t < AT_ONCE; t++) {
                int n = started + t;
                threads.add(new Thread(() -> {
                    long result = n % 2 == 0 ? reckoner.compute(n, Operation.ADD, 1).result()
                            : reckoner.respond(Documents.request(Integer.toString(n), "+", "1")).result();
                    if (result != n + 1L) {
                        synchronized (wrong) {
                            wrong[0]++;
                        }
                    }
                }));
            }
            for (Thread thread : threads) {
                thread.start();
            }
            for (Thread thread : threads) {
                thread.join();
            }
        }
        assertEquals(0, wrong[0]);
    }

    private static long residentBytes() throws IOException {
        for (String line : Files.readAllLines(STATUS)) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", "")) * 1024;
            }
        }
        throw new IllegalStateException("no VmRSS line in " + STATUS);
    }
}
