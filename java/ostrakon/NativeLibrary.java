package ostrakon;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryIteratorException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * Finds and loads the native library for {@link Reckoner}: the file a system
 * property names, else the jar's copy for this platform, else the library
 * path. The jar's copy goes to a fresh file of the temporary folder, made
 * for this process alone, since a fixed name there could be planted by
 * another user. Beside it lies a marker that this JVM holds locked while it
 * lives; a copy whose marker is gone or unlocked belongs to a JVM that has
 * ended (even one killed, whose locks the system released), and the next
 * load removes it. That matters on Windows, where a loaded DLL cannot be
 * deleted when its JVM exits.
 */
final class NativeLibrary {
    static final String LIBRARY_NAME = "ostrakon";
    private static final String RESOURCE_FOLDER = "ostrakon/native/";
    private static final String COPY_PREFIX = "ostrakon-";
    private static final String MARKER_SUFFIX = ".lock";
    private static final Pattern COPY_NAME = Pattern.compile("ostrakon--?[0-9]+-(libostrakon\\.so|ostrakon\\.dll)");
    private static final String WHAT_TO_DO = "; set java.io.tmpdir to a folder where files can be written and run,"
            + " or set " + Reckoner.LIBRARY_PROPERTY + " to the absolute path of the library";

    /** The marker of this JVM's copy, locked for as long as the JVM runs. */
    private static FileChannel heldMarker;

    private NativeLibrary() {}

    /** Loads the library; propertyValue is the library property's value or null. */
    static void load(String propertyValue) {
        if (propertyValue != null && !propertyValue.isEmpty()) {
            loadNamed(propertyValue);
            return;
        }
        String osName = System.getProperty("os.name");
        String osArch = System.getProperty("os.arch");
        Attempts attempts = new Attempts();
        attempts.note("the system property " + Reckoner.LIBRARY_PROPERTY + " is not set");
        if (loadFromJar(Platforms.of(osName, osArch), osName + "/" + osArch, attempts)) {
            return;
        }
        try {
            System.loadLibrary(LIBRARY_NAME);
        } catch (UnsatisfiedLinkError e) {
            attempts.fail("System.loadLibrary(\"" + LIBRARY_NAME + "\") failed: " + e.getMessage(), e);
            attempts.note("to use another platform, build the library from source and set "
                    + Reckoner.LIBRARY_PROPERTY + " to its absolute path");
            throw attempts.error("no " + LIBRARY_NAME + " library could be loaded for " + osName + "/" + osArch);
        }
    }

    /** The library the property names: an absolute path to a file that loads. */
    static void loadNamed(String value) {
        String property = "the system property " + Reckoner.LIBRARY_PROPERTY;
        Path path;
        try {
            path = FileSystems.getDefault().getPath(value);
        } catch (InvalidPathException e) {
            throw withCause(new UnsatisfiedLinkError(property + " is not a path: " + value), e);
        }
        if (!path.isAbsolute()) {
            throw new UnsatisfiedLinkError(property + " must be an absolute path, not " + value);
        }
        if (!Files.isRegularFile(path)) {
            throw new UnsatisfiedLinkError(property + " names " + value + ", which is not a file");
        }
        try {
            System.load(value);
        } catch (UnsatisfiedLinkError e) {
            throw withCause(new UnsatisfiedLinkError(property + " names " + value + ", which could not be loaded: "
                    + e.getMessage()), e);
        }
    }

    /** The jar's resource holding the library for a platform, or null for none. */
    static String resourceFor(String osName, String osArch) {
        String platform = Platforms.of(osName, osArch);
        return platform == null ? null : resource(platform);
    }

    private static String resource(String platform) {
        return RESOURCE_FOLDER + platform + "/" + fileName(platform);
    }

    private static String fileName(String platform) {
        return platform.startsWith("windows-") ? LIBRARY_NAME + ".dll" : "lib" + LIBRARY_NAME + ".so";
    }

    /** The platforms the jar holds a library for. */
    static List<String> jarPlatforms() {
        List<String> held = new ArrayList<>();
        for (String platform : Platforms.all()) {
            if (NativeLibrary.class.getResource("/" + resource(platform)) != null) {
                held.add(platform);
            }
        }
        return held;
    }

    /** Loads the jar's library for the platform; false when there is none or it fails. */
    private static boolean loadFromJar(String platform, String jvmPlatform, Attempts attempts) {
        InputStream in = platform == null ? null : NativeLibrary.class.getResourceAsStream("/" + resource(platform));
        if (in == null) {
            List<String> held = jarPlatforms();
            attempts.note("the jar holds no library for " + jvmPlatform + " (it holds "
                    + (held.isEmpty() ? "none" : String.join(", ", held)) + ")");
            return false;
        }
        return loadFromStream(platform, in, tempDirectory(), attempts);
    }

    /**
     * Copies the library the stream holds, which it closes, to a fresh file of
     * the directory and loads it, first removing the copies there whose JVM
     * has ended; false when it cannot.
     */
    static boolean loadFromStream(String platform, InputStream in, Path directory, Attempts attempts) {
        String what = "the jar's library for " + platform;
        Path copy;
        try {
            copy = extract(in, fileName(platform), directory);
        } catch (IOException e) {
            attempts.fail(what + " could not be written to the temporary folder " + directory + ": " + e + WHAT_TO_DO, e);
            return false;
        }
        try {
            System.load(copy.toString());
            return true;
        } catch (UnsatisfiedLinkError e) {
            attempts.fail(what + ", copied to " + copy + ", could not be loaded: " + e.getMessage() + WHAT_TO_DO, e);
            release(copy);
            return false;
        }
    }

    private static Path tempDirectory() {
        return FileSystems.getDefault().getPath(System.getProperty("java.io.tmpdir"));
    }

    /**
     * Makes this JVM's locked marker in the directory, removes the stale
     * copies there, and copies the stream, which it closes, to the marker's
     * file: readable and writable by its owner only, deleted at exit where the
     * system allows. The file's name ends as the library's does.
     */
    private static Path extract(InputStream in, String name, Path directory) throws IOException {
        try (InputStream source = in) {
            Path marker = Files.createTempFile(directory, COPY_PREFIX, "-" + name + MARKER_SUFFIX, ownerOnly());
            marker.toFile().deleteOnExit();
            FileChannel channel = FileChannel.open(marker, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
            try {
                channel.lock();
            } catch (IOException | RuntimeException e) {
                channel.close();
                Files.deleteIfExists(marker);
                throw e;
            }
            heldMarker = channel;
            removeStaleCopies(directory, Files.getOwner(marker, LinkOption.NOFOLLOW_LINKS));
            String markerName = marker.getFileName().toString();
            Path copy = marker.resolveSibling(markerName.substring(0, markerName.length() - MARKER_SUFFIX.length()));
            // Registered after the marker, so deleted before it.
            copy.toFile().deleteOnExit();
            // A new file, owner-only from the start: one planted meanwhile fails the load.
            try (OutputStream out = Files.newOutputStream(Files.createFile(copy, ownerOnly()),
                    StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
                copy(source, out);
            } catch (IOException e) {
                release(copy);
                throw e;
            }
            return copy;
        }
    }

    /** Deletes a copy that failed, and its marker. */
    private static void release(Path copy) {
        try {
            if (heldMarker != null) {
                heldMarker.close();
                heldMarker = null;
            }
            Files.deleteIfExists(copy);
            Files.deleteIfExists(marker(copy));
        } catch (IOException e) {
            // Left for the next load to remove.
        }
    }

    private static Path marker(Path copy) {
        return copy.resolveSibling(copy.getFileName() + MARKER_SUFFIX);
    }

    /**
     * Removes the copies of the directory that belong to the owner given and
     * whose JVM has ended: those without a marker, and those whose marker can
     * be locked. Copies of a JVM that runs, this one's included, stay.
     */
    static void removeStaleCopies(Path directory, UserPrincipal owner) {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory, COPY_PREFIX + "*")) {
            for (Path entry : entries) {
                if (COPY_NAME.matcher(entry.getFileName().toString()).matches()
                        && owner.equals(Files.getOwner(entry, LinkOption.NOFOLLOW_LINKS))) {
                    removeIfStale(entry);
                }
            }
        } catch (IOException | DirectoryIteratorException e) {
            // Stale copies waste room but break nothing.
        }
    }

    private static void removeIfStale(Path copy) throws IOException {
        Path marker = marker(copy);
        if (!Files.exists(marker, LinkOption.NOFOLLOW_LINKS)) {
            Files.deleteIfExists(copy);
            return;
        }
        try (FileChannel channel = FileChannel.open(marker, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
            FileLock lock = channel.tryLock();
            if (lock == null) {
                return;
            }
            Files.deleteIfExists(copy);
        } catch (OverlappingFileLockException e) {
            return;
        }
        Files.deleteIfExists(marker);
    }

    private static void copy(InputStream in, OutputStream out) throws IOException {
        byte[] chunk = new byte[65536];
        for (int n = in.read(chunk); n >= 0; n = in.read(chunk)) {
            out.write(chunk, 0, n);
        }
    }

    /** On POSIX file systems rw-------; elsewhere the file system's own default. */
    private static FileAttribute<?>[] ownerOnly() {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
            return new FileAttribute<?>[0];
        }
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------"))};
    }

    private static UnsatisfiedLinkError withCause(UnsatisfiedLinkError error, Throwable cause) {
        error.initCause(cause);
        return error;
    }

    /** What each way of loading found, and the first failure, for the error that ends the search. */
    static final class Attempts {
        private final List<String> notes = new ArrayList<>();
        private Throwable firstFailure;

        void note(String note) {
            notes.add(note);
        }

        void fail(String note, Throwable failure) {
            notes.add(note);
            if (firstFailure == null) {
                firstFailure = failure;
            }
        }

        UnsatisfiedLinkError error(String summary) {
            return withCause(new UnsatisfiedLinkError(summary + ": " + String.join("; ", notes)), firstFailure);
        }
    }
}
