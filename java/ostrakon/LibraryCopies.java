package ostrakon;

import java.io.FileInputStream;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.zip.CRC32;

/**
 * The jar's library as a file of a safe folder ({@link SafeFolder}). One copy
 * of each library is kept, named by its size and checksum, and loaded again
 * only once it holds exactly the jar's bytes; a copy that does not is
 * replaced. A class loader that finds that copy loaded by another (the JVM
 * loads one file once) or cannot replace it loads a copy of its own.
 *
 * <p>Each class loader that loads holds a marker, locked while its JVM runs,
 * and names the files of its own after it. A marker whose lock can be taken
 * belongs to an ended JVM, even a killed one, whose locks the system
 * released: each load removes such markers, and the files of its own whose
 * marker is gone. Every marker of one JVM carries the JVM's name, which its
 * class loaders share through a system property, and a load never opens a
 * marker of its own JVM: closing any channel on a file releases every lock
 * the JVM holds on it.
 */
final class LibraryCopies {
    private static final String PREFIX = "ostrakon-";
    private static final String CACHED_PREFIX = "cached-";
    private static final String MARKER_SUFFIX = ".lock";
    /** The JVM's name, which every class loader of the JVM sees. */
    static final String JVM_PROPERTY = "ostrakon.loader.jvm";
    private static final int NAME_DIGITS = 16;
    /** "ostrakon-JVM-LOADER", the name a marker gives the files of its own. */
    private static final int OWNER_LENGTH = PREFIX.length() + 2 * NAME_DIGITS + 1;
    private static final int MARKER_TRIES = 8;

    /** This class loader's marker, locked for as long as the JVM runs; null before a load. */
    private static FileChannel heldMarker;
    /** The name of the files of this class loader's own. */
    private static String owner;

    private LibraryCopies() {}

    /**
     * Loads the library from the folder, where it puts the copies; the
     * file's name ends as fileName does. A failed load leaves nothing of this
     * load behind.
     */
    static synchronized void load(JarLibrary library, String fileName, Path folder) throws IOException {
        holdMarker(folder);
        Path cached = folder.resolve(CACHED_PREFIX + Names.hex(library.crc << 32 | library.size) + "-" + fileName);
        Path own = folder.resolve(owner + "-" + fileName);
        try {
            if (!holds(cached, library)) {
                write(own, library.bytes());
                Files.move(own, cached, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            }
            System.load(cached.toString());
            return;
        } catch (IOException | UnsatisfiedLinkError e) {
            // Loaded by another class loader, refused by the system, or not replaced (a DLL in use): tried below.
        }
        try {
            if (!Files.exists(own, LinkOption.NOFOLLOW_LINKS)) {
                write(own, library.bytes());
            }
            System.load(own.toString());
        } catch (IOException | UnsatisfiedLinkError e) {
            Files.deleteIfExists(own);
            Files.deleteIfExists(cached);
            releaseMarker(folder);
            throw e;
        }
    }

    /**
     * Whether the file holds the library: its size and CRC-32. Only this
     * user can write the folder, so a copy that differs was damaged, not
     * forged, and a checksum finds that.
     */
    private static boolean holds(Path file, JarLibrary library) {
        try {
            if (Files.size(file) != library.size) {
                return false;
            }
            byte[] bytes = JarLibrary.readAll(new FileInputStream(file.toFile()), library.size);
            CRC32 crc = new CRC32();
            crc.update(bytes, 0, bytes.length);
            return library.sameAs(bytes.length, crc.getValue());
        } catch (IOException e) {
            return false;
        }
    }

    /** A new file, readable and writable by its owner alone from the start, deleted at exit. */
    private static void write(Path file, byte[] bytes) throws IOException {
        try (FileChannel out = FileChannel.open(file, createNew(), ownerOnly())) {
            // Registered after the marker, so deleted before it.
            file.toFile().deleteOnExit();
            ByteBuffer rest = ByteBuffer.wrap(bytes);
            while (rest.hasRemaining()) {
                out.write(rest);
            }
        }
    }

    /**
     * Makes this class loader's marker in the folder and locks it, then
     * removes what ended JVMs left there. A name is tried again when it is
     * taken, or when another load removed the marker between its making and
     * its lock.
     */
    private static void holdMarker(Path folder) throws IOException {
        if (heldMarker != null) {
            return;
        }
        String jvm = jvmName();
        for (int i = 0; i < MARKER_TRIES; i++) {
            String name = PREFIX + jvm + "-" + Names.hex(Names.unforeseeable());
            Path marker = folder.resolve(name + MARKER_SUFFIX);
            FileChannel channel;
            try {
                channel = FileChannel.open(marker, createNew(), ownerOnly());
            } catch (FileAlreadyExistsException e) {
                continue;
            }
            try {
                channel.lock();
            } catch (IOException | RuntimeException e) {
                channel.close();
                Files.deleteIfExists(marker);
                throw e;
            }
            if (!Files.exists(marker, LinkOption.NOFOLLOW_LINKS)) {
                channel.close();
                continue;
            }
            marker.toFile().deleteOnExit();
            heldMarker = channel;
            owner = name;
            removeEnded(folder, jvm);
            return;
        }
        throw new IOException("no marker could be made in " + folder + " after " + MARKER_TRIES + " tries");
    }

    private static void releaseMarker(Path folder) throws IOException {
        heldMarker.close();
        heldMarker = null;
        Files.deleteIfExists(folder.resolve(owner + MARKER_SUFFIX));
    }

    /** The name of this JVM, the same for each of its class loaders. */
    private static String jvmName() {
        Object name = System.getProperties().putIfAbsent(JVM_PROPERTY, Names.hex(Names.unforeseeable()));
        return name == null ? System.getProperty(JVM_PROPERTY) : (String) name;
    }

    /**
     * Removes the markers of ended JVMs, then the files of their own whose
     * marker is gone. A JVM makes its marker before its files, so a file
     * whose marker is gone is an ended JVM's. This JVM's are never opened.
     */
    static void removeEnded(Path folder, String jvm) {
        List<String> markers = new ArrayList<>();
        List<String> files = new ArrayList<>();
        String[] names = folder.toFile().list();
        for (String name : names == null ? new String[0] : names) {
            if (name.length() >= OWNER_LENGTH && name.startsWith(PREFIX) && !name.startsWith(PREFIX + jvm)) {
                (name.endsWith(MARKER_SUFFIX) ? markers : files).add(name);
            }
        }
        try {
            for (String marker : markers) {
                removeIfUnlocked(folder.resolve(marker));
            }
            for (String file : files) {
                if (!Files.exists(folder.resolve(file.substring(0, OWNER_LENGTH) + MARKER_SUFFIX),
                        LinkOption.NOFOLLOW_LINKS)) {
                    Files.deleteIfExists(folder.resolve(file));
                }
            }
        } catch (IOException e) {
            // What ended JVMs left wastes room but breaks nothing.
        }
    }

    /** Deletes the marker if its lock can be taken: its JVM has ended. */
    private static void removeIfUnlocked(Path marker) {
        try (FileChannel channel = FileChannel.open(marker, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
            if (channel.tryLock() != null) {
                Files.deleteIfExists(marker);
            }
        } catch (IOException e) {
            // Removed meanwhile by another load.
        }
    }

    /** A new file's options; a hash set, since an enum set's first use costs JDK 25 a few milliseconds. */
    private static Set<OpenOption> createNew() {
        return new HashSet<OpenOption>(Arrays.asList(StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE));
    }

    /** On POSIX file systems rw-------; elsewhere the file system's own default. A hash set, as above. */
    private static FileAttribute<?>[] ownerOnly() {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
            return new FileAttribute<?>[0];
        }
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(new HashSet<PosixFilePermission>(
                Arrays.asList(PosixFilePermission.OWNER_READ, PosixFilePermission.OWNER_WRITE)))};
    }
}
