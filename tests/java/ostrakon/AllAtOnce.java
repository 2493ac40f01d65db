package ostrakon;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/** Threads started together, each making its calls through a Reckoner of its own. */
public final class AllAtOnce {
    /** One call of a thread, which the test checks. */
    public interface Call {
        void check(Reckoner own, int thread, int call);
    }

    private AllAtOnce() {}

    /** Makes {@code calls} calls on each of {@code threads} threads; rethrows the first failure. */
    public static void run(int threads, int calls, Call check) throws Exception {
        CyclicBarrier start = new CyclicBarrier(threads);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        try {
            List<Future<?>> done = new ArrayList<>();
            for (int t = 0; t < threads; t++) {
                int thread = t;
                done.add(pool.submit(() -> {
                    start.await();
                    Reckoner own = new Reckoner();
                    for (int call = 0; call < calls; call++) {
                        check.check(own, thread, call);
                    }
                    return null;
                }));
            }
            for (Future<?> f : done) {
                f.get();
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
