package ostrakon;

import static ostrakon.Documents.completed;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.BufferedReader;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * How the host finds its library: the jar's folder for each platform, the
 * copies that ended JVMs leave behind, and the words of each error.
 */
class NativeLibraryTest {
    private record Outcome(int exitCode, String stdout, String stderr) {}

    @ParameterizedTest
    @CsvSource(nullValues = "none", value = {
        "Linux, amd64, linux-x86_64",
        "Linux, x86_64, linux-x86_64",
        "Linux, aarch64, linux-aarch64",
        "Linux, arm64, linux-aarch64",
        "Linux, s390x, linux-s390x",
        "Linux, arm, linux-arm",
        "Linux, ppc64le, linux-ppc64le",
        "Linux, riscv64, linux-riscv64",
        "Linux, x86, linux-x86",
        "Linux, i386, linux-x86",
        "Linux, i686, linux-x86",
        "Windows 10, x86, windows-x86",
        "Windows XP, i386, windows-x86",
        "Windows 7, i686, windows-x86",
        "Windows 11, amd64, windows-x86_64",
        "Windows Server 2022, x86_64, windows-x86_64",
        "Windows 11, aarch64, none",
        "Linux, sparc, none",
        "Linux, s390, none",
        "Linux, ppc64, none",
        "Linux, riscv32, none",
        "Windows 11, arm, none",
        "Mac OS X, x86_64, none",
        "Mac OS X, aarch64, none",
        "FreeBSD, amd64, none",
        "linux, amd64, none",
    })
    void eachPlatformHasItsFolder(String osName, String osArch, String platform) {
        assertEquals(platform, Platforms.of(osName, osArch));
    }

    @ParameterizedTest
    @CsvSource({
        "Linux, amd64, ostrakon/native/linux-x86_64/libostrakon.so",
        "Linux, s390x, ostrakon/native/linux-s390x/libostrakon.so",
        "Linux, arm, ostrakon/native/linux-arm/libostrakon.so",
        "Windows 10, x86, ostrakon/native/windows-x86/ostrakon.dll",
        "Windows 11, amd64, ostrakon/native/windows-x86_64/ostrakon.dll",
    })
    void eachPlatformHasItsResource(String osName, String osArch, String resource) {
        assertEquals(resource, NativeLibrary.resourceFor(osName, osArch));
    }

    /** The jar of the build holds every platform a library was built for, this one's at least. */
    @Test
    void theJarHoldsThisPlatformsLibrary() {
        assertTrue(NativeLibrary.jarPlatforms().contains("linux-x86_64"), NativeLibrary.jarPlatforms().toString());
    }

    @Test
    void theJarAloneRunsTheCalculatorFromAnyFolder(@TempDir Path folder) throws Exception {
        Outcome outcome = runCliWithTheJar(folder, List.of(), "12", "+", "30");
        assertAll(
                () -> assertEquals(0, outcome.exitCode(), outcome.stderr()),
                () -> assertEquals(completed(12, 30, "+", 42) + "\n", outcome.stdout()),
                () -> assertEquals("", outcome.stderr()));
    }

    @Test
    void aPlatformWithoutALibraryIsNamedWithThoseTheJarHolds(@TempDir Path folder) throws Exception {
        Outcome outcome = runCliWithTheJar(folder, List.of("-Dos.arch=sparc", "-Djava.library.path=" + folder));
        String held = String.join(", ", NativeLibrary.jarPlatforms());
        assertNotEquals(0, outcome.exitCode());
        assertAll(
                () -> assertTrue(outcome.stderr().contains("UnsatisfiedLinkError"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("could be loaded for Linux/sparc"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains(Reckoner.LIBRARY_PROPERTY + " is not set"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("the jar holds no library for Linux/sparc (it holds "
                        + held + ")"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("System.loadLibrary(\"ostrakon\") failed"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("build the library from source and set "
                        + Reckoner.LIBRARY_PROPERTY + " to its absolute path"), outcome.stderr()));
    }

    @Test
    void aTemporaryFolderThatCannotBeWrittenGivesTheCauseAndWhatToDo(@TempDir Path folder) throws Exception {
        String missing = folder.resolve("nonexistent").resolve("dir").toString();
        Outcome outcome = runCliWithTheJar(folder, List.of("-Djava.io.tmpdir=" + missing,
                "-Djava.library.path=" + folder));
        assertNotEquals(0, outcome.exitCode());
        assertAll(
                () -> assertTrue(outcome.stderr().contains("UnsatisfiedLinkError"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("could not be written to the temporary folder " + missing),
                        outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("NoSuchFileException"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains(WHAT_TO_DO), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("System.loadLibrary(\"ostrakon\") failed"), outcome.stderr()));
    }

    private static final String WHAT_TO_DO = "set java.io.tmpdir to a folder where files can be written and run,"
            + " or set ostrakon.library to the absolute path of the library";

    /**
     * A copy in the temporary folder that the system will not load, as in a
     * folder mounted without the right to run programs: the error says what
     * to do, and the copy and its marker are gone.
     */
    @Test
    void aCopyThatCannotBeLoadedGivesWhatToDoAndLeavesNothing(@TempDir Path folder) throws Exception {
        NativeLibrary.Attempts attempts = new NativeLibrary.Attempts();
        InputStream notALibrary = new ByteArrayInputStream(libraryOfAnotherMachine());
        assertFalse(NativeLibrary.loadFromStream("linux-x86_64", notALibrary, folder, attempts));
        String message = attempts.error("failed").getMessage();
        assertAll(
                () -> assertTrue(message.contains("the jar's library for linux-x86_64, copied to " + folder), message),
                () -> assertTrue(message.contains("could not be loaded"), message),
                () -> assertTrue(message.contains(WHAT_TO_DO), message),
                () -> assertEquals(List.of(), names(folder)));
    }

    /** The library property's faults, each named with the property and the path. */
    @Test
    void aBadLibraryPropertyNamesThePropertyAndThePath(@TempDir Path folder) throws Exception {
        Path missing = folder.resolve("missing.so");
        Path notALibrary = Files.write(folder.resolve("libother.so"), libraryOfAnotherMachine());
        String property = "the system property ostrakon.library";
        String[][] cases = {
            {"build/native/libostrakon.so", property + " must be an absolute path, not build/native/libostrakon.so"},
            {missing.toString(), property + " names " + missing + ", which is not a file"},
            {folder.toString(), property + " names " + folder + ", which is not a file"},
            {notALibrary.toString(), property + " names " + notALibrary + ", which could not be loaded: "},
        };
        for (String[] c : cases) {
            UnsatisfiedLinkError error = assertThrows(UnsatisfiedLinkError.class, () -> NativeLibrary.loadNamed(c[0]));
            assertTrue(error.getMessage().startsWith(c[1]), error.getMessage());
        }
    }

    /**
     * Copies whose JVM has ended are removed at the next load: one with an
     * unlocked marker (a JVM killed, whose lock the system released) and one
     * without a marker (a DLL that Windows kept past its JVM's exit). A copy
     * whose marker a live JVM holds, this one, stays, as does a file of
     * another name. The new JVM's own copy is gone after it exits.
     */
    @Test
    void theNextLoadRemovesTheCopiesOfEndedJvmsAndKeepsLiveOnes(@TempDir Path folder) throws Exception {
        Path tmp = Files.createDirectory(folder.resolve("tmp"));
        plant(tmp, "ostrakon-111-libostrakon.so", true);
        plant(tmp, "ostrakon-222-ostrakon.dll", false);
        plant(tmp, "ostrakon-333-libostrakon.so", true);
        Files.writeString(tmp.resolve("ostrakon-notes.txt"), "kept");
        try (FileChannel live = FileChannel.open(tmp.resolve("ostrakon-333-libostrakon.so.lock"), StandardOpenOption.WRITE)) {
            FileLock lock = live.lock();
            Outcome outcome = runCliWithTheJar(folder, List.of("-Djava.io.tmpdir=" + tmp), "12", "+", "30");
            assertEquals(0, outcome.exitCode(), outcome.stderr());
            assertTrue(lock.isValid());
        }
        assertEquals(List.of("ostrakon-333-libostrakon.so", "ostrakon-333-libostrakon.so.lock", "ostrakon-notes.txt"),
                names(tmp));
    }

    /**
     * The library this JVM loaded, marked as made for another machine
     * (AArch64): the JVM reads its headers without a word, and the system
     * refuses to load it.
     */
    private static byte[] libraryOfAnotherMachine() throws IOException {
        byte[] library = Files.readAllBytes(Path.of(System.getProperty(Reckoner.LIBRARY_PROPERTY)));
        // The ELF header's e_machine, little-endian at byte 18.
        library[18] = (byte) 183;
        library[19] = 0;
        return library;
    }

    /**
     * A JVM killed with its library loaded leaves its copy, which a JVM
     * still running keeps while it runs and the next load removes once it is
     * gone.
     */
    @Test
    void theCopyOfAKilledJvmIsRemovedByTheNextLoad(@TempDir Path folder) throws Exception {
        Path tmp = Files.createDirectory(folder.resolve("tmp"));
        List<String> holder = JavaCommand.forClassPath();
        holder.addAll(List.of("-Djava.io.tmpdir=" + tmp, "-cp", System.getProperty("java.class.path"),
                LibraryHolder.class.getName()));
        Process killed = new ProcessBuilder(holder).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        try (BufferedReader out = new BufferedReader(new InputStreamReader(killed.getInputStream(), StandardCharsets.UTF_8))) {
            assertEquals(completed(12, 30, "+", 42), out.readLine());
            List<String> leftBehind = names(tmp);
            assertEquals(2, leftBehind.size(), leftBehind.toString());
            assertEquals(0, runCliWithTheJar(folder, List.of("-Djava.io.tmpdir=" + tmp), "1", "+", "2").exitCode());
            assertEquals(leftBehind, names(tmp), "a running JVM's copy is kept");
            killed.destroyForcibly().waitFor();
            assertEquals(leftBehind, names(tmp), "a killed JVM leaves its copy");
        } finally {
            killed.destroyForcibly().waitFor();
        }
        assertEquals(0, runCliWithTheJar(folder, List.of("-Djava.io.tmpdir=" + tmp), "1", "+", "2").exitCode());
        assertEquals(List.of(), names(tmp));
    }

    private static void plant(Path folder, String copy, boolean withMarker) throws IOException {
        Files.writeString(folder.resolve(copy), "a copy");
        if (withMarker) {
            Files.writeString(folder.resolve(copy + ".lock"), "");
        }
    }

    private static List<String> names(Path folder) throws IOException {
        try (Stream<Path> entries = Files.list(folder)) {
            return entries.map(p -> p.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }

    /**
     * The calculator in a fresh JVM of this one's JDK, with JNI checking, in
     * the folder given, started as java -jar ostrakon.jar.
     */
    private static Outcome runCliWithTheJar(Path folder, List<String> options, String... args)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni"));
        command.addAll(options);
        command.addAll(List.of("-jar", new File(System.getProperty("ostrakon.test.jar")).getAbsolutePath()));
        command.addAll(List.of(args));
        Path stdout = folder.resolve("stdout");
        Path stderr = folder.resolve("stderr");
        Process process = new ProcessBuilder(command).directory(folder.toFile())
                .redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")))
                .redirectOutput(stdout.toFile()).redirectError(stderr.toFile()).start();
        int exitCode = process.waitFor();
        return new Outcome(exitCode, Files.readString(stdout, StandardCharsets.UTF_8),
                Files.readString(stderr, StandardCharsets.UTF_8));
    }
}
