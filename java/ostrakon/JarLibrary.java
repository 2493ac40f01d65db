package ostrakon;

import java.io.Closeable;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.URISyntaxException;
import java.net.URL;
import java.security.CodeSource;
import java.util.Arrays;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * A library the jar holds: its size and CRC-32, which the jar's directory
 * gives without reading the library, and its bytes, read only when a copy
 * must be written. The jar that holds this class is read directly, which is
 * quicker than through the class loader; any other place through the class
 * loader.
 */
final class JarLibrary implements Closeable {
    /** Longer than any library the jar holds; a resource that is longer is refused. */
    private static final int MAX_SIZE = 64 << 20;
    private static final int INITIAL_READ = 1 << 20;

    final long size;
    final long crc;
    private final ZipFile zip;
    private final ZipEntry entry;
    private byte[] bytes;

    private JarLibrary(long size, long crc, ZipFile zip, ZipEntry entry, byte[] bytes) {
        this.size = size;
        this.crc = crc;
        this.zip = zip;
        this.entry = entry;
        this.bytes = bytes;
    }

    /** The resource of the jar, or null when there is none. */
    static JarLibrary find(String resource) throws IOException {
        File jar = jarOfThisClass();
        if (jar != null) {
            ZipFile zip = new ZipFile(jar);
            ZipEntry entry = zip.getEntry(resource);
            if (entry != null && entry.getSize() >= 0 && entry.getCrc() >= 0) {
                return new JarLibrary(entry.getSize(), entry.getCrc(), zip, entry, null);
            }
            zip.close();
        }
        InputStream in = JarLibrary.class.getResourceAsStream("/" + resource);
        return in == null ? null : of(readAll(in, -1));
    }

    /** The bytes of one of the jar's resources, read as {@link #find} reads a library, or null when there is none. */
    static byte[] resourceBytes(String resource) throws IOException {
        File jar = jarOfThisClass();
        if (jar != null) {
            try (ZipFile zip = new ZipFile(jar)) {
                ZipEntry entry = zip.getEntry(resource);
                if (entry != null) {
                    return readAll(zip.getInputStream(entry), entry.getSize());
                }
            }
        }
        InputStream in = JarLibrary.class.getResourceAsStream("/" + resource);
        return in == null ? null : readAll(in, -1);
    }

    /** A library of the bytes given. */
    static JarLibrary of(byte[] bytes) {
        CRC32 crc = new CRC32();
        crc.update(bytes, 0, bytes.length);
        return new JarLibrary(bytes.length, crc.getValue(), null, null, bytes);
    }

    /** The library's bytes; an IOException when the jar holds other than its directory says. */
    byte[] bytes() throws IOException {
        if (bytes == null) {
            byte[] read = readAll(zip.getInputStream(entry), size);
            if (!of(read).sameAs(size, crc)) {
                throw new IOException("the jar's " + entry.getName() + " is not the size and CRC-32 its directory gives");
            }
            bytes = read;
        }
        return bytes;
    }

    boolean sameAs(long otherSize, long otherCrc) {
        return size == otherSize && crc == otherCrc;
    }

    @Override
    public void close() throws IOException {
        if (zip != null) {
            zip.close();
        }
    }

    private static File jarOfThisClass() {
        CodeSource source = JarLibrary.class.getProtectionDomain().getCodeSource();
        URL location = source == null ? null : source.getLocation();
        if (location == null || !location.getProtocol().equals("file") || !location.getPath().endsWith(".jar")) {
            return null;
        }
        try {
            return new File(location.toURI());
        } catch (URISyntaxException | IllegalArgumentException e) {
            return null;
        }
    }

    /** The stream's bytes, which it closes; size is the length it announces, or -1. */
    static byte[] readAll(InputStream in, long size) throws IOException {
        try (InputStream source = in) {
            // One byte more than announced, so that the end is seen without growing.
            byte[] read = new byte[size >= 0 && size < MAX_SIZE ? (int) size + 1 : INITIAL_READ];
            int length = 0;
            for (;;) {
                if (length == read.length) {
                    if (length == MAX_SIZE) {
                        throw new IOException("the library is longer than " + MAX_SIZE + " bytes");
                    }
                    read = Arrays.copyOf(read, (int) Math.min(2L * length, MAX_SIZE));
                }
                int n = source.read(read, length, read.length - length);
                if (n < 0) {
                    return Arrays.copyOf(read, length);
                }
                length += n;
            }
        }
    }
}
