package ostrakon;

import java.io.IOException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Finds and loads the native library for {@link Reckoner}: the file a system
 * property names, else the jar's copy for this platform, else the library
 * path. The jar's copy goes to a folder no other user can write or rename
 * ({@link SafeFolder}), where a copy made before is reused once it is found
 * to hold the jar's bytes ({@link LibraryCopies}).
 */
final class NativeLibrary {
    static final String LIBRARY_NAME = "ostrakon";
    private static final String RESOURCE_FOLDER = "ostrakon/native/";
    private static final String WHAT_TO_DO = "; set XDG_CACHE_HOME (LOCALAPPDATA on Windows) or java.io.tmpdir"
            + " to a folder where files can be written and run, or set " + Reckoner.LIBRARY_PROPERTY
            + " to the absolute path of the library";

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
        try (JarLibrary library = platform == null ? null : JarLibrary.find(resource(platform))) {
            if (library == null) {
                List<String> held = jarPlatforms();
                attempts.note("the jar holds no library for " + jvmPlatform + " (it holds "
                        + (held.isEmpty() ? "none" : String.join(", ", held)) + ")");
                return false;
            }
            Path folder;
            try {
                folder = SafeFolder.find();
            } catch (IOException e) {
                attempts.fail(e.getMessage() + ", or set " + Reckoner.LIBRARY_PROPERTY
                        + " to the absolute path of the library", e);
                return false;
            }
            return loadCopy(platform, library, folder, attempts);
        } catch (IOException e) {
            attempts.fail("the jar's library for " + platform + " could not be read: " + e, e);
            return false;
        }
    }

    /**
     * Loads the library from a copy in the folder (see {@link LibraryCopies});
     * false when it cannot.
     */
    static boolean loadCopy(String platform, JarLibrary library, Path folder, Attempts attempts) {
        String what = "the jar's library for " + platform;
        try {
            LibraryCopies.load(library, fileName(platform), folder);
            return true;
        } catch (IOException e) {
            attempts.fail(what + " could not be written to " + folder + ": " + e + WHAT_TO_DO, e);
        } catch (UnsatisfiedLinkError e) {
            attempts.fail(what + ", copied to " + folder + ", could not be loaded: " + e.getMessage() + WHAT_TO_DO, e);
        }
        return false;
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
