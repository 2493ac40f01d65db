package ostrakon;

import static ostrakon.Documents.completed;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** How the host finds its library: the jar's resource for each platform, and the errors when there is none. */
class NativeLibraryTest {
    private static final String LINUX = "ostrakon/native/linux-x86_64/libostrakon.so";
    private static final String WINDOWS = "ostrakon/native/windows-x86/ostrakon.dll";

    private record Outcome(int exitCode, String stdout, String stderr) {}

    @ParameterizedTest
    @CsvSource(nullValues = "none", value = {
        "Linux, amd64, " + LINUX,
        "Linux, x86_64, " + LINUX,
        "Windows 10, x86, " + WINDOWS,
        "Windows XP, i386, " + WINDOWS,
        "Windows 7, i686, " + WINDOWS,
        "Windows 10, amd64, none",
        "Linux, aarch64, none",
        "Linux, x86, none",
        "Mac OS X, x86_64, none",
        "FreeBSD, amd64, none",
        "linux, amd64, none",
    })
    void eachPlatformHasItsResource(String osName, String osArch, String resource) {
        assertEquals(resource, NativeLibrary.resourceFor(osName, osArch));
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
    void aPlatformWithoutALibraryIsNamedWithEveryWayTried(@TempDir Path folder) throws Exception {
        Outcome outcome = runCliWithTheJar(folder, List.of("-Dos.arch=sparc", "-Djava.library.path=" + folder));
        assertNotEquals(0, outcome.exitCode());
        assertAll(
                () -> assertTrue(outcome.stderr().contains("UnsatisfiedLinkError"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("Linux/sparc"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains(Reckoner.LIBRARY_PROPERTY + " is not set"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("no library for this platform"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("System.loadLibrary(\"ostrakon\") failed"), outcome.stderr()));
    }

    @Test
    void aTemporaryFolderThatCannotBeWrittenGivesTheCause(@TempDir Path folder) throws Exception {
        String missing = folder.resolve("nonexistent").resolve("dir").toString();
        Outcome outcome = runCliWithTheJar(folder, List.of("-Djava.io.tmpdir=" + missing,
                "-Djava.library.path=" + folder));
        assertNotEquals(0, outcome.exitCode());
        assertAll(
                () -> assertTrue(outcome.stderr().contains("UnsatisfiedLinkError"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("could not be written to the temporary folder " + missing),
                        outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("NoSuchFileException"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("System.loadLibrary(\"ostrakon\") failed"), outcome.stderr()));
    }

    /** The calculator in a fresh JVM, with JNI checking, in the folder given, with ostrakon.jar as its whole class path. */
    private static Outcome runCliWithTheJar(Path folder, List<String> options, String... args)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni"));
        command.addAll(options);
        command.addAll(List.of("-cp", new File(System.getProperty("ostrakon.test.jar")).getAbsolutePath(),
                ReckonerCli.class.getName()));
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
