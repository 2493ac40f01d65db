package ostrakon;

import static ostrakon.Documents.completed;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import ostrakon.JarRuns.Outcome;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * How the host finds its library: the jar's folder for each platform, the
 * library property, and the words of each error.
 */
class NativeLibraryTest {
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
                () -> assertTrue(outcome.stderr().contains("the native library cannot be loaded"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("could be loaded for Linux/sparc"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains(Reckoner.LIBRARY_PROPERTY + " is not set"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("the jar holds no library for Linux/sparc (it holds "
                        + held + ")"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("System.loadLibrary(\"ostrakon\") failed"), outcome.stderr()),
                () -> assertTrue(outcome.stderr().contains("build the library from source and set "
                        + Reckoner.LIBRARY_PROPERTY + " to its absolute path"), outcome.stderr()));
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
     * The library this JVM loaded, marked as made for another machine
     * (AArch64): the JVM reads its headers without a word, and the system
     * refuses to load it.
     */
    static byte[] libraryOfAnotherMachine() throws IOException {
        byte[] library = Files.readAllBytes(Path.of(System.getProperty(Reckoner.LIBRARY_PROPERTY)));
        // The ELF header's e_machine, little-endian at byte 18.
        library[18] = (byte) 183;
        library[19] = 0;
        return library;
    }

    /** The calculator in a fresh JVM, in the folder given, started as java -jar ostrakon.jar. */
    private static Outcome runCliWithTheJar(Path folder, List<String> options, String... args)
            throws IOException, InterruptedException {
        return JarRuns.run(folder, Map.of("XDG_CACHE_HOME", folder.resolve("cache").toString()), options, args);
    }
}
