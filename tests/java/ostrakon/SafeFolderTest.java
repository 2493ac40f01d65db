package ostrakon;

import static ostrakon.Documents.completed;
import static ostrakon.JarRuns.ATTACKER;
import static ostrakon.JarRuns.VICTIM;
import static ostrakon.JarRuns.asUser;
import static ostrakon.JarRuns.chmod;
import static ostrakon.JarRuns.chown;
import static ostrakon.JarRuns.names;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipFile;
import ostrakon.JarRuns.Outcome;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Where the jar's library may be copied: nowhere another user could put,
 * replace or rename the copy or a folder above it. The attacks run as
 * another user where the tests can make one (as root, as CI runs them).
 */
class SafeFolderTest {
    private static final String JAR_LIBRARY = "ostrakon/native/linux-x86_64/libostrakon.so";

    @TempDir
    Path base;

    /** Other users may pass through the test's folder, as through /tmp, but write nothing in it. */
    @BeforeEach
    void openToOthersForReading() throws IOException {
        chmod(base, 0755);
    }

    /**
     * Each folder above the copies' folder: the user's or root's, and closed
     * to others or sticky. A folder the copies' own folder lies in is
     * made below it when missing, unless the folder above is unsafe.
     */
    @Test
    void aFolderAboveIsSafeWhenNoOtherUserCanRenameWhatIsInIt() throws Exception {
        int me = SafeFolder.currentUser();
        List<Object[]> cases = new ArrayList<>(List.of(
                new Object[] {0755, -1, null},
                new Object[] {0700, -1, null},
                new Object[] {01777, -1, null},
                new Object[] {0777, -1, "which has no sticky bit"},
                new Object[] {0775, -1, "which has no sticky bit"},
                new Object[] {0757, -1, "which has no sticky bit"}));
        if (JarRuns.canActAsOthers()) {
            // The owner of a sticky folder may rename anything in it.
            cases.add(new Object[] {0755, ATTACKER, "belongs to user " + ATTACKER});
            cases.add(new Object[] {01777, ATTACKER, "belongs to user " + ATTACKER});
        }
        for (Object[] c : cases) {
            Path above = Files.createTempDirectory(base, "above");
            Path folder = above.resolve("cache").resolve("ostrakon");
            chmod(above, (Integer) c[0]);
            if ((Integer) c[1] >= 0) {
                chown(above, (Integer) c[1]);
            }
            String label = Integer.toOctalString((Integer) c[0]) + " of user " + c[1];
            if (c[2] == null) {
                Path made = SafeFolder.ownFolder(folder, me);
                assertEquals(folder.toRealPath(), made, label);
                assertEquals(0700, mode(made) & 0777, label);
            } else {
                IOException refused = assertThrows(IOException.class, () -> SafeFolder.ownFolder(folder, me), label);
                assertTrue(refused.getMessage().contains((String) c[2]), label + ": " + refused.getMessage());
                assertEquals(List.of(), names(above), label + ": made below an unsafe folder");
            }
        }
    }

    /** The copies' own folder must be the user's and closed to others, sticky or not. */
    @Test
    void theCopiesFolderItselfMustBeClosedToOthers() throws Exception {
        int me = SafeFolder.currentUser();
        for (int mode : new int[] {01777, 0777, 0770, 0730}) {
            Path folder = chmod(Files.createTempDirectory(base, "own"), mode);
            IOException refused = assertThrows(IOException.class, () -> SafeFolder.ownFolder(folder, me));
            assertTrue(refused.getMessage().contains("others may write in " + folder), refused.getMessage());
        }
        assertNull(SafeFolder.unsafeHere(chmod(Files.createTempDirectory(base, "own"), 0750), me));
    }

    /**
     * A cache folder and a temporary folder that others may write, with no
     * sticky bit: nothing is written, and the error names each folder, why,
     * and what to set.
     */
    @Test
    void noSafeFolderIsRefusedWithWhatToSet() throws Exception {
        Path open = chmod(Files.createDirectory(base.resolve("open")), 0777);
        Outcome outcome = JarRuns.run(base, Map.of("XDG_CACHE_HOME", open.resolve("cache").toString()),
                List.of("-Djava.io.tmpdir=" + open, "-Djava.library.path=" + base), "12", "+", "30");
        assertNotEquals(0, outcome.exitCode());
        String error = outcome.stderr();
        assertAll(
                () -> assertTrue(error.contains("the native library cannot be loaded"), error),
                () -> assertTrue(error.contains("no folder is safe from other users for the jar's library"), error),
                () -> assertTrue(error.contains(open.resolve("cache").resolve("ostrakon") + " is unsafe: others may"
                        + " write in " + open + ", which has no sticky bit"), error),
                () -> assertTrue(error.contains("the temporary folder " + open + " is unsafe"), error),
                () -> assertTrue(error.contains("set XDG_CACHE_HOME or java.io.tmpdir to a folder that only you can"
                        + " write"), error),
                () -> assertTrue(error.contains("or set ostrakon.library to the absolute path of the library"), error),
                () -> assertEquals(List.of(), names(open)));
    }

    /**
     * With the cache folder unsafe, the copy goes to a folder of the user's
     * own in a sticky temporary folder, and is reused from there.
     */
    @Test
    void aStickyTemporaryFolderHoldsAFolderOfTheUsersOwn() throws Exception {
        Path tmp = stickyTemporaryFolder();
        for (int run = 0; run < 2; run++) {
            assertEquals(completed(12, 30, "+", 42) + "\n", runWithUnsafeCache(tmp).stdout());
        }
        Path own = tmp.resolve("ostrakon-" + SafeFolder.currentUser());
        assertEquals(List.of(own.getFileName().toString()), names(tmp));
        assertEquals(0700, mode(own) & 07777);
        assertEquals(1, names(own).size(), names(own).toString());
        assertArrayEquals(jarLibrary(), Files.readAllBytes(own.resolve(names(own).get(0))));
    }

    /**
     * Another user plants something at the name the user's folder takes in a
     * shared temporary folder, as they may: a link to a folder of theirs, a
     * file, a folder of theirs. The load takes a fresh name no one can
     * foresee, and what was planted stays as it was.
     */
    @Test
    void aPlantedNameIsPassedOverForAFreshOne() throws Exception {
        assumeTrue(JarRuns.canActAsOthers(), "the planted folder and link belong to another user");
        String usual = "ostrakon-" + SafeFolder.currentUser();
        String[] plants = {"link", "file", "folder"};
        for (String plant : plants) {
            Path tmp = stickyTemporaryFolder();
            Path theirs = chown(chmod(Files.createDirectory(base.resolve("theirs-" + plant)), 0777), ATTACKER);
            Path planted = tmp.resolve(usual);
            switch (plant) {
                case "link" -> Files.createSymbolicLink(planted, theirs);
                case "file" -> Files.writeString(planted, "planted");
                default -> chmod(Files.createDirectory(planted), 0777);
            }
            Files.setAttribute(planted, "unix:uid", ATTACKER, java.nio.file.LinkOption.NOFOLLOW_LINKS);
            Outcome outcome = runWithUnsafeCache(tmp);
            assertEquals(completed(12, 30, "+", 42) + "\n", outcome.stdout(), plant + ": " + outcome.stderr());
            assertEquals(List.of(), names(theirs), plant);
            List<String> made = names(tmp);
            made.remove(usual);
            assertEquals(1, made.size(), plant + ": " + made);
            assertTrue(made.get(0).matches(usual + "-[0-9a-f]{16}"), plant + ": " + made);
            if (plant.equals("folder")) {
                assertEquals(List.of(), names(planted), plant);
            }
        }
    }

    /**
     * Another user tries what would swap the copy the user's next JVM loads:
     * rename the user's folder, or the copy, replace or add a file in it,
     * remove it. Each is refused, and the next load answers from the jar's
     * own bytes.
     */
    @Test
    void anotherUserCanNeitherRenameNorReplaceTheCopy() throws Exception {
        assumeTrue(JarRuns.canActAsOthers(), "the attacker is another user");
        Path tmp = stickyTemporaryFolder();
        assertEquals(0, runWithUnsafeCache(tmp).exitCode());
        Path own = tmp.resolve("ostrakon-" + SafeFolder.currentUser());
        Path copy = own.resolve(names(own).get(0));
        Path evil = Files.write(chown(chmod(Files.createDirectory(base.resolve("evil")), 0755), ATTACKER)
                .resolve("libevil.so"), new byte[] {1, 2, 3});
        String[][] attacks = {
            {"mv", own.toString(), tmp.resolve("moved").toString()},
            {"mv", copy.toString(), tmp.resolve("moved.so").toString()},
            {"cp", evil.toString(), copy.toString()},
            {"cp", evil.toString(), own.resolve("libevil.so").toString()},
            {"ln", "-sf", evil.toString(), copy.toString()},
            {"rm", "-rf", own.toString()},
        };
        for (String[] attack : attacks) {
            List<String> command = new ArrayList<>(asUser(ATTACKER));
            command.addAll(List.of(attack));
            Outcome outcome = JarRuns.outcome(command, base, Map.of());
            assertNotEquals(0, outcome.exitCode(), String.join(" ", attack) + " was allowed");
        }
        assertEquals(completed(12, 30, "+", 42) + "\n", runWithUnsafeCache(tmp).stdout());
        assertArrayEquals(jarLibrary(), Files.readAllBytes(copy));
    }

    /**
     * A user other than root: the cache folder of its own under a folder of
     * root's is safe, one under another user's folder is not.
     */
    @Test
    void aUserOtherThanRootTrustsItsOwnFoldersAndRootsOnly() throws Exception {
        assumeTrue(JarRuns.canActAsOthers(), "the host runs as another user");
        for (int above : new int[] {0, ATTACKER}) {
            Path home = chown(Files.createDirectory(base.resolve("home-of-" + above)), above);
            Path cache = chown(Files.createDirectory(home.resolve("cache")), VICTIM);
            Outcome outcome = JarRuns.runAs(VICTIM, base, Map.of("XDG_CACHE_HOME", cache.toString()),
                    List.of("-Djava.io.tmpdir=" + cache, "-Djava.library.path=" + base), "12", "+", "30");
            if (above == 0) {
                assertEquals(completed(12, 30, "+", 42) + "\n", outcome.stdout(), outcome.stderr());
                assertEquals(VICTIM, Files.getAttribute(cache.resolve("ostrakon"), "unix:uid"));
            } else {
                assertNotEquals(0, outcome.exitCode());
                assertTrue(outcome.stderr().contains(home + " belongs to user " + ATTACKER), outcome.stderr());
            }
        }
    }

    private Path stickyTemporaryFolder() throws IOException {
        return chmod(Files.createTempDirectory(base, "tmp"), 01777);
    }

    /** The calculator with the cache folder in a folder others may write, and the temporary folder given. */
    private Outcome runWithUnsafeCache(Path tmp) throws IOException, InterruptedException {
        Path open = base.resolve("open");
        if (!Files.exists(open)) {
            chmod(Files.createDirectory(open), 0777);
        }
        return JarRuns.run(base, Map.of("XDG_CACHE_HOME", open.resolve("cache").toString()),
                List.of("-Djava.io.tmpdir=" + tmp), "12", "+", "30");
    }

    static byte[] jarLibrary() throws IOException {
        try (ZipFile jar = new ZipFile(JarRuns.jar().toFile())) {
            return jar.getInputStream(jar.getEntry(JAR_LIBRARY)).readAllBytes();
        }
    }

    private static int mode(Path path) throws IOException {
        return (Integer) Files.getAttribute(path, "unix:mode");
    }
}
