package ostrakon;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Map;

/**
 * The folder the jar's library is copied to: one in which no other user can
 * put, replace or rename a file, and no folder above which another user can
 * rename. That is the user's cache folder when it is safe, else a folder of
 * the user's own in the temporary folder. A folder is safe on the way up when
 * its owner is the user or root and no one else may write in it, or its
 * sticky bit keeps others from renaming what is not theirs.
 */
final class SafeFolder {
    /** The folder of the copies inside the user's cache folder. */
    static final String CACHE_SUBFOLDER = "ostrakon";
    private static final int OTHERS_WRITE = 0022;
    private static final int STICKY = 01000;
    private static final int ROOT = 0;
    /** Tries at a fresh folder name in the temporary folder, when the usual one is another's. */
    private static final int FRESH_NAME_TRIES = 8;

    private SafeFolder() {}

    /**
     * The safe folder for the copies, made when missing; throws with every
     * folder tried and why it is unsafe, and what to set, when there is none.
     */
    static Path find() throws IOException {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("unix")) {
            // Windows: the user's own profile folders, which its access lists keep from others.
            String local = System.getenv("LOCALAPPDATA");
            Path base = local != null && !local.isEmpty() ? Paths.get(local) : temporaryFolder();
            return Files.createDirectories(base.resolve(CACHE_SUBFOLDER));
        }
        int me = currentUser();
        List<String> refusals = new ArrayList<>();
        Path cache = cacheFolder();
        if (cache != null) {
            try {
                return ownFolder(cache.resolve(CACHE_SUBFOLDER), me);
            } catch (IOException e) {
                refusals.add(e.getMessage());
            }
        }
        try {
            return ownTemporaryFolder(temporaryFolder(), me);
        } catch (IOException e) {
            refusals.add(e.getMessage());
        }
        throw new IOException("no folder is safe from other users for the jar's library: " + String.join("; ", refusals)
                + "; set " + cacheSetting() + " or java.io.tmpdir to a folder that only you can write, with no"
                + " folder above it that others can write but for a sticky one");
    }

    /** The user's cache folder (XDG_CACHE_HOME, else ~/.cache; ~/Library/Caches on macOS), or null. */
    static Path cacheFolder() {
        String home = System.getProperty("user.home");
        if (System.getProperty("os.name", "").startsWith("Mac")) {
            return home == null ? null : Paths.get(home, "Library", "Caches");
        }
        String cache = System.getenv("XDG_CACHE_HOME");
        if (cache != null && cache.startsWith("/")) {
            return Paths.get(cache);
        }
        return home == null || !home.startsWith("/") ? null : Paths.get(home, ".cache");
    }

    private static String cacheSetting() {
        return System.getProperty("os.name", "").startsWith("Mac") ? "user.home" : "XDG_CACHE_HOME";
    }

    private static Path temporaryFolder() {
        return Paths.get(System.getProperty("java.io.tmpdir"));
    }

    /**
     * The folder given, made owner-only when missing, with the folders above
     * it; throws when it or a folder above it is unsafe. Nothing is made
     * below a folder that is unsafe.
     */
    static Path ownFolder(Path folder, int me) throws IOException {
        Path existing = folder;
        while (existing != null && !Files.exists(existing)) {
            existing = existing.getParent();
        }
        String unsafe = existing == null ? null : unsafeAbove(existing.toRealPath(), me);
        if (unsafe == null) {
            try {
                Files.createDirectories(folder, ownerOnly());
            } catch (IOException e) {
                throw new IOException(folder + " cannot be made: " + e, e);
            }
            Path real = folder.toRealPath();
            unsafe = unsafeHere(real, me);
            if (unsafe == null) {
                unsafe = unsafeAbove(real.getParent(), me);
            }
            if (unsafe == null) {
                return real;
            }
        }
        throw new IOException(folder + " is unsafe: " + unsafe);
    }

    /**
     * A folder of the user's own in the temporary folder: ostrakon-UID, or,
     * when another user took that name, a fresh name no one can foresee.
     */
    static Path ownTemporaryFolder(Path temporary, int me) throws IOException {
        Path real;
        try {
            real = temporary.toRealPath();
        } catch (IOException e) {
            throw new IOException("the temporary folder " + temporary + " cannot be used: " + e, e);
        }
        String unsafe = unsafeAbove(real, me);
        if (unsafe != null) {
            throw new IOException("the temporary folder " + temporary + " is unsafe: " + unsafe);
        }
        Path usual = real.resolve(CACHE_SUBFOLDER + "-" + me);
        if (madeOrOwn(usual, me)) {
            return usual;
        }
        for (int i = 0; i < FRESH_NAME_TRIES; i++) {
            Path fresh = real.resolve(CACHE_SUBFOLDER + "-" + me + "-" + Names.hex(Names.unforeseeable()));
            if (madeOrOwn(fresh, me)) {
                fresh.toFile().deleteOnExit();
                return fresh;
            }
        }
        throw new IOException("every folder name tried in the temporary folder " + temporary + " was taken");
    }

    /** Makes the folder owner-only, or finds it there already and the user's own and safe. */
    private static boolean madeOrOwn(Path folder, int me) throws IOException {
        try {
            Files.createDirectory(folder, ownerOnly());
        } catch (FileAlreadyExistsException e) {
            // Checked below without following a link: what another user planted is refused.
        }
        return unsafeHere(folder, me) == null;
    }

    /** Why the folder is no place for the copies, or null: it must be the user's and closed to others. */
    static String unsafeHere(Path folder, int me) throws IOException {
        if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) {
            return folder + " is not a folder";
        }
        Map<String, Object> attributes = Files.readAttributes(folder, "unix:mode,uid", LinkOption.NOFOLLOW_LINKS);
        int mode = (Integer) attributes.get("mode");
        int owner = (Integer) attributes.get("uid");
        if (owner != me) {
            return folder + " belongs to user " + owner;
        }
        if ((mode & OTHERS_WRITE) != 0) {
            return "others may write in " + folder;
        }
        return null;
    }

    /**
     * Why another user could rename the folder or one above it, or null:
     * each must be the user's or root's, and closed to others or sticky.
     */
    static String unsafeAbove(Path folder, int me) throws IOException {
        for (Path at = folder; at != null; at = at.getParent()) {
            Map<String, Object> attributes = Files.readAttributes(at, "unix:mode,uid", LinkOption.NOFOLLOW_LINKS);
            int mode = (Integer) attributes.get("mode");
            int owner = (Integer) attributes.get("uid");
            if (owner != me && owner != ROOT) {
                return at + " belongs to user " + owner;
            }
            if ((mode & OTHERS_WRITE) != 0 && (mode & STICKY) == 0) {
                return "others may write in " + at + ", which has no sticky bit";
            }
        }
        return null;
    }

    /** The user this process runs as, from the owner of its own /proc folder. */
    static int currentUser() throws IOException {
        try {
            return (Integer) Files.getAttribute(Paths.get("/proc/self"), "unix:uid");
        } catch (IOException | UnsupportedOperationException e) {
            throw new IOException("the user this process runs as is unknown, so no folder can be checked: " + e, e);
        }
    }

    /** On POSIX file systems rwx------; a hash set, since an enum set's first use costs JDK 25 a few milliseconds. */
    private static FileAttribute<?>[] ownerOnly() {
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(new HashSet<PosixFilePermission>(Arrays.asList(
                PosixFilePermission.OWNER_READ, PosixFilePermission.OWNER_WRITE, PosixFilePermission.OWNER_EXECUTE)))};
    }
}
