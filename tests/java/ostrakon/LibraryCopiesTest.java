package ostrakon;

import static ostrakon.Documents.completed;
import static ostrakon.JarRuns.names;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import ostrakon.JarRuns.Outcome;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The copies of the jar's library in the user's cache folder: one reused
 * while it holds the jar's bytes, and what JVMs that ended, even killed,
 * leave, removed by the next load without touching a live JVM's.
 */
class LibraryCopiesTest {
    private static final String JVM_A = "ostrakon-00000000000000a1-";
    private static final String JVM_B = "ostrakon-00000000000000b2-";

    @TempDir
    Path base;
    private Path cache;
    private Path folder;

    @BeforeEach
    void cacheFolder() {
        cache = base.resolve("cache");
        folder = cache.resolve(SafeFolder.CACHE_SUBFOLDER);
    }

    /**
     * What ended JVMs left: a marker and its copy (a JVM killed, whose lock
     * the system released), a copy without its marker (a DLL that Windows
     * kept past its JVM's exit), and a marker without a copy (a JVM killed
     * between the two). The next load removes them; the marker a live JVM
     * holds, this one, stays with its copy, as do the cached copies and a
     * file of another name.
     */
    @Test
    void theNextLoadRemovesWhatEndedJvmsLeftAndKeepsALiveOnes() throws Exception {
        Files.createDirectories(folder);
        String ended = JVM_A + "0000000000000001";
        String withoutMarker = JVM_A + "0000000000000002";
        String killedBeforeItsCopy = JVM_B + "0000000000000003";
        String live = JVM_B + "0000000000000004";
        List<String> kept = List.of(live + "-libostrakon.so", live + ".lock", "cached-0000000000000000-libostrakon.so",
                "ostrakon-notes.txt");
        for (String name : List.of(ended + ".lock", ended + "-libostrakon.so", withoutMarker + "-ostrakon.dll",
                killedBeforeItsCopy + ".lock")) {
            Files.writeString(folder.resolve(name), "");
        }
        for (String name : kept) {
            Files.writeString(folder.resolve(name), "");
        }
        try (FileChannel marker = FileChannel.open(folder.resolve(live + ".lock"), StandardOpenOption.WRITE)) {
            FileLock lock = marker.lock();
            assertEquals(0, run().exitCode());
            assertTrue(lock.isValid());
        }
        List<String> left = names(folder);
        left.removeIf(name -> name.startsWith("cached-") && !kept.contains(name));
        assertEquals(kept.stream().sorted().collect(Collectors.toList()), left);
    }

    /**
     * A JVM killed with its library loaded leaves its marker, which a JVM
     * still running keeps while it runs and the next load removes once it
     * is gone. The cached copy stays for the next.
     */
    @Test
    void theMarkerOfAKilledJvmIsRemovedByTheNextLoad() throws Exception {
        Process killed = holder(List.of());
        try {
            assertEquals(completed(12, 30, "+", 42), output(killed).readLine());
            List<String> leftBehind = names(folder);
            assertEquals(2, leftBehind.size(), leftBehind.toString());
            assertEquals(0, run().exitCode());
            assertEquals(leftBehind, names(folder), "a running JVM's marker is kept");
            killed.destroyForcibly().waitFor();
            assertEquals(leftBehind, names(folder), "a killed JVM leaves its marker");
        } finally {
            killed.destroyForcibly().waitFor();
        }
        assertEquals(0, run().exitCode());
        assertEquals(1, names(folder).size(), names(folder).toString());
        assertTrue(names(folder).get(0).startsWith("cached-"), names(folder).toString());
    }

    /**
     * The jar loaded by two class loaders of one JVM, as a server's two
     * applications might: the second loads a copy of its own, since the JVM
     * loads one file once, and its clean-up leaves the first's marker
     * locked. Another JVM then finds both locked and removes neither.
     */
    @Test
    void twoClassLoadersOfOneJvmKeepEachOthersLock() throws Exception {
        Process twoLoaders = holder(List.of(JarRuns.jar().toString()));
        try {
            BufferedReader out = output(twoLoaders);
            assertEquals(completed(12, 30, "+", 42), out.readLine());
            assertEquals(completed(12, 30, "+", 42), out.readLine());
            List<String> markers = names(folder).stream().filter(n -> n.endsWith(".lock")).collect(Collectors.toList());
            assertEquals(2, markers.size(), names(folder).toString());
            assertEquals(markers.get(0).substring(0, 26), markers.get(1).substring(0, 26), "one JVM's name in both");
            for (String marker : markers) {
                try (FileChannel channel = FileChannel.open(folder.resolve(marker), StandardOpenOption.WRITE)) {
                    assertNull(channel.tryLock(), marker + " is not locked");
                }
            }
            List<String> before = names(folder);
            assertEquals(0, run().exitCode());
            assertEquals(before, names(folder));
        } finally {
            twoLoaders.getOutputStream().close();
            twoLoaders.waitFor();
        }
        assertEquals(1, names(folder).size(), "each class loader's files go at exit: " + names(folder));
    }

    /**
     * A cached copy that is not the jar's library, however it came to be:
     * cut short, one byte changed, empty. The next load replaces it and
     * answers.
     */
    @Test
    void aCachedCopyThatDiffersFromTheJarsIsReplaced() throws Exception {
        byte[] library = SafeFolderTest.jarLibrary();
        assertEquals(0, run().exitCode());
        Path cached = folder.resolve(names(folder).get(0));
        byte[] changed = library.clone();
        changed[changed.length / 2] ^= 1;
        for (byte[] damaged : List.of(Arrays.copyOf(library, library.length / 2), changed, new byte[0])) {
            Files.write(cached, damaged);
            Outcome outcome = run();
            assertEquals(completed(1, 2, "+", 3) + "\n", outcome.stdout(), outcome.stderr());
            assertArrayEquals(library, Files.readAllBytes(cached));
            assertEquals(List.of(cached.getFileName().toString()), names(folder));
        }
    }

    /**
     * A copy the system will not load, as in a folder mounted without the
     * right to run programs: the error says what to do, and neither copy
     * nor marker is left.
     */
    @Test
    void aCopyThatCannotBeLoadedGivesWhatToDoAndLeavesNothing() throws Exception {
        Files.createDirectories(folder);
        NativeLibrary.Attempts attempts = new NativeLibrary.Attempts();
        JarLibrary notALibrary = JarLibrary.of(NativeLibraryTest.libraryOfAnotherMachine());
        assertFalse(NativeLibrary.loadCopy("linux-x86_64", notALibrary, folder, attempts));
        String message = attempts.error("failed").getMessage();
        assertAll(
                () -> assertTrue(message.contains("the jar's library for linux-x86_64, copied to " + folder), message),
                () -> assertTrue(message.contains("could not be loaded"), message),
                () -> assertTrue(message.contains("set XDG_CACHE_HOME (LOCALAPPDATA on Windows) or java.io.tmpdir"
                        + " to a folder where files can be written and run, or set ostrakon.library to the absolute"
                        + " path of the library"), message),
                () -> assertEquals(List.of(), names(folder)));
    }

    private Outcome run() throws IOException, InterruptedException {
        return JarRuns.run(base, Map.of("XDG_CACHE_HOME", cache.toString()), List.of(), "1", "+", "2");
    }

    /** A JVM that loads the library from the jar and stays until its input ends (see LibraryHolder). */
    private Process holder(List<String> args) throws IOException {
        List<String> command = JavaCommand.forClassPath();
        command.addAll(List.of("-cp", System.getProperty("java.class.path"), LibraryHolder.class.getName()));
        command.addAll(args);
        ProcessBuilder builder = new ProcessBuilder(new ArrayList<>(command))
                .redirectError(ProcessBuilder.Redirect.INHERIT);
        builder.environment().put("XDG_CACHE_HOME", cache.toString());
        return builder.start();
    }

    private static BufferedReader output(Process process) {
        return new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
    }
}
