package ostrakon;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A JVM where the library cannot load: the class still answers whether it
 * is there and why not, and every use throws the loader's error, not only
 * the first. Each case runs in a JVM of its own, since a JVM loads the
 * library once.
 */
class LoadFailureTest {
    /** What a host that can do without the calculator sees, one line each. */
    static final class Host {
        public static void main(String[] args) {
            System.out.println("available " + Reckoner.isAvailable());
            System.out.println("reason " + Reckoner.unavailableReason().orElse("none"));
            for (int use = 0; use < 3; use++) {
                try {
                    new Reckoner().compute(12, Operation.ADD, 30);
                    System.out.println("computed");
                } catch (Throwable e) {
                    System.out.println("thrown " + e.getClass().getName() + ": " + e.getMessage());
                    System.out.println("cause " + (e.getCause() == null ? "none" : e.getCause().getMessage()));
                }
            }
        }
    }

    @Test
    void everyUseThrowsTheLoadersReasonAndTheClassSaysItWithoutThrowing(@TempDir Path folder) throws Exception {
        Path missing = folder.resolve("libostrakon.so");
        String reason = "the system property " + Reckoner.LIBRARY_PROPERTY + " names " + missing
                + ", which is not a file";
        List<String> lines = host("-D" + Reckoner.LIBRARY_PROPERTY + "=" + missing);
        String thrown = "thrown java.lang.UnsatisfiedLinkError: " + reason;
        assertEquals(Arrays.asList("available false", "reason " + reason,
                thrown, "cause " + reason, thrown, "cause " + reason, thrown, "cause " + reason), lines);
    }

    @Test
    void aLibraryThatLoadsIsAvailableWithNoReason() throws Exception {
        List<String> lines = host("-D" + Reckoner.LIBRARY_PROPERTY + "=" + System.getProperty(Reckoner.LIBRARY_PROPERTY));
        assertEquals(Arrays.asList("available true", "reason none", "computed", "computed", "computed"), lines);
    }

    /** The whole reason of a load that tried every way, through the jar on a platform it holds no library for. */
    @Test
    void theReasonIsTheLoadersWholeMessage(@TempDir Path folder) throws Exception {
        List<String> lines = host("-Dos.arch=sparc", "-Djava.library.path=" + folder);
        String reason = lines.get(1);
        assertAll(
                () -> assertEquals("available false", lines.get(0)),
                () -> assertTrue(reason.contains("could be loaded for Linux/sparc"), reason),
                () -> assertTrue(reason.contains("the jar holds no library for Linux/sparc"), reason),
                () -> assertTrue(reason.contains("System.loadLibrary(\"ostrakon\") failed"), reason),
                () -> assertEquals("thrown java.lang.UnsatisfiedLinkError: " + reason.substring("reason ".length()),
                        lines.get(4)));
    }

    private static List<String> host(String... properties) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(JavaCommand.forClassPath());
        command.addAll(Arrays.asList(properties));
        command.addAll(Arrays.asList("-cp", System.getProperty("java.class.path"), Host.class.getName()));
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, process.waitFor(), output);
        return Arrays.asList(output.split("\n"));
    }
}
