package ostrakon;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.LinkOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;

/**
 * Finds and loads the native library for {@link Reckoner}: the file a system
 * property names, else the jar's copy for this platform, else the library
 * path. The jar's copy goes to a fresh file of the temporary folder, made
 * for this process alone, since a fixed name there could be planted by
 * another user.
 */
final class NativeLibrary {
    static final String LIBRARY_NAME = "ostrakon";
    private static final String RESOURCE_FOLDER = "ostrakon/native/";

    private NativeLibrary() {}

    /** Loads the library; propertyValue is the library property's value or null. */
    static void load(String propertyValue) {
        if (propertyValue != null && !propertyValue.isEmpty()) {
            System.load(propertyValue);
            return;
        }
        String osName = System.getProperty("os.name");
        String osArch = System.getProperty("os.arch");
        Attempts attempts = new Attempts();
        attempts.note("the system property " + Reckoner.LIBRARY_PROPERTY + " is not set");
        if (loadFromJar(resourceFor(osName, osArch), attempts)) {
            return;
        }
        try {
            System.loadLibrary(LIBRARY_NAME);
        } catch (UnsatisfiedLinkError e) {
            attempts.fail("System.loadLibrary(\"" + LIBRARY_NAME + "\") failed: " + e.getMessage(), e);
            throw attempts.error("no " + LIBRARY_NAME + " library could be loaded for " + osName + "/" + osArch);
        }
    }

    /**
     * The jar's resource holding the library for a platform, or null when
     * the jar has none for it.
     */
    static String resourceFor(String osName, String osArch) {
        if (osName == null || osArch == null) {
            return null;
        }
        if (osName.equals("Linux") && (osArch.equals("amd64") || osArch.equals("x86_64"))) {
            return RESOURCE_FOLDER + "linux-x86_64/lib" + LIBRARY_NAME + ".so";
        }
        if (osName.startsWith("Windows") && (osArch.equals("x86") || osArch.equals("i386") || osArch.equals("i686"))) {
            return RESOURCE_FOLDER + "windows-x86/" + LIBRARY_NAME + ".dll";
        }
        return null;
    }

    /** Loads the library from the jar's resource; false when there is none or it fails. */
    private static boolean loadFromJar(String resource, Attempts attempts) {
        if (resource == null) {
            attempts.note("the jar holds no library for this platform");
            return false;
        }
        InputStream in = NativeLibrary.class.getResourceAsStream("/" + resource);
        if (in == null) {
            attempts.note("the jar holds no " + resource);
            return false;
        }
        Path file;
        try {
            file = extract(in, resource, tempDirectory());
        } catch (IOException e) {
            attempts.fail("the jar's " + resource + " could not be written to the temporary folder "
                    + System.getProperty("java.io.tmpdir") + ": " + e, e);
            return false;
        }
        try {
            System.load(file.toString());
            return true;
        } catch (UnsatisfiedLinkError e) {
            attempts.fail("the jar's " + resource + ", copied to " + file + ", could not be loaded: " + e.getMessage(), e);
            return false;
        }
    }

    private static Path tempDirectory() {
        return FileSystems.getDefault().getPath(System.getProperty("java.io.tmpdir"));
    }

    /**
     * Copies the stream, which it closes, to a new file of the directory,
     * readable and writable by its owner only, that is deleted when the JVM
     * exits. The file's name ends as the resource's does.
     */
    private static Path extract(InputStream in, String resource, Path directory) throws IOException {
        try (InputStream source = in) {
            String name = resource.substring(resource.lastIndexOf('/') + 1);
            Path file = Files.createTempFile(directory, "ostrakon-", "-" + name, ownerOnly());
            file.toFile().deleteOnExit();
            // Into the file just made, keeping its permissions: replacing it
            // would make a new one with the default permissions.
            try (OutputStream out = Files.newOutputStream(file, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
                copy(source, out);
            }
            return file;
        }
    }

    private static void copy(InputStream in, OutputStream out) throws IOException {
        byte[] chunk = new byte[65536];
        for (int n = in.read(chunk); n >= 0; n = in.read(chunk)) {
            out.write(chunk, 0, n);
        }
    }

    /** On POSIX file systems rw-------; elsewhere createTempFile's own default. */
    private static FileAttribute<?>[] ownerOnly() {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
            return new FileAttribute<?>[0];
        }
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------"))};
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
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(summary + ": " + String.join("; ", notes));
            error.initCause(firstFailure);
            return error;
        }
    }
}
