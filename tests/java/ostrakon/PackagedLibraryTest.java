package ostrakon;

import static ostrakon.Documents.REJECTED;
import static ostrakon.Documents.completed;
import static ostrakon.Documents.request;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * The host with the library from ostrakon.jar alone: no library property, no
 * library path. Run in a JVM of its own whose heap is resident from the start
 * (see CMakeLists.txt), so that the resident size tells native memory.
 */
class PackagedLibraryTest {
    private static final long MIB = 1024 * 1024;

    private final Reckoner reckoner = new Reckoner();

    @BeforeAll
    static void nothingButTheJarNamesTheLibrary() {
        assertNull(System.getProperty(Reckoner.LIBRARY_PROPERTY));
    }

    @Test
    void answersTheExampleRequest() {
        assertEquals(completed(12, 30, "+", 42), reckoner.reckonerXmlInterface(request("12", "+", "30")));
    }

    @Test
    void answersARejectedRequestWithTheRootTagAlone() {
        assertEquals(REJECTED, reckoner.reckonerXmlInterface(
                "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>"));
    }

    @Test
    void sixteenThreadsEachGetTheirOwnResponse() throws Exception {
        ReckonerTest.callConcurrently(16, 1_000);
    }

    /**
     * The jar's library is loaded from an owner-only copy in an owner-only
     * folder of the user's cache folder (which the test gives in XDG_CACHE_HOME).
     */
    @Test
    void theLibraryIsLoadedFromAnOwnerOnlyCopyInTheCacheFolder() throws IOException {
        Path cache = Path.of(System.getenv("XDG_CACHE_HOME")).toRealPath();
        Path file = mappedCopy();
        assertEquals(cache.resolve("ostrakon"), file.getParent());
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file)));
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file.getParent())));
    }

    /**
     * The JVM, whose platform the run names, takes its own platform's folder
     * and loads the jar's library of it, byte for byte: a JVM of another
     * architecture than the run meant, or a folder of another platform, fails.
     */
    @Test
    void theJvmLoadsTheLibraryOfItsOwnPlatform() throws IOException {
        String platform = System.getProperty("ostrakon.test.platform");
        assertEquals(platform, Platforms.of(System.getProperty("os.name"), System.getProperty("os.arch")));
        try (InputStream in = PackagedLibraryTest.class.getResourceAsStream(
                "/ostrakon/native/" + platform + "/libostrakon.so")) {
            assertNotNull(in, "the jar holds no library for " + platform);
            assertArrayEquals(in.readAllBytes(), Files.readAllBytes(mappedCopy()));
        }
    }

    /** The copy of the jar's library that this JVM maps. */
    private static Path mappedCopy() throws IOException {
        Matcher mapped = Pattern.compile("(/\\S*/cached-\\S*-libostrakon\\.so)$", Pattern.MULTILINE)
                .matcher(Files.readString(Path.of("/proc/self/maps")));
        assertTrue(mapped.find(), "no copy of the jar's library is mapped");
        return Path.of(mapped.group(1));
    }

    /**
     * A request far over the limit is answered from its length alone: neither
     * converted nor copied, so native memory does not grow with its size.
     */
    @Test
    void aHugeRequestIsRejectedWithoutConvertingIt() throws IOException {
        byte[] filler = new byte[100_000_000];
        Arrays.fill(filler, (byte) 'x');
        String huge = new String(filler, StandardCharsets.ISO_8859_1);
        filler = null;
        long before = residentBytes();
        assertEquals(REJECTED, reckoner.reckonerXmlInterface(huge));
        long growth = peakResidentBytes() - before;
        assertTrue(growth < 30 * MIB, "native memory grew by " + growth / MIB + " MiB");
    }

    /** The resident size now, after resetting the peak to it. */
    private static long residentBytes() throws IOException {
        Files.write(Path.of("/proc/self/clear_refs"), "5".getBytes(StandardCharsets.US_ASCII));
        return statusKibibytes("VmRSS") * 1024;
    }

    private static long peakResidentBytes() throws IOException {
        return statusKibibytes("VmHWM") * 1024;
    }

    private static long statusKibibytes(String field) throws IOException {
        List<String> lines = Files.readAllLines(Path.of("/proc/self/status"));
        for (String line : lines) {
            if (line.startsWith(field + ":")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IllegalStateException("no " + field + " in /proc/self/status");
    }
}
