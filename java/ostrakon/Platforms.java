package ostrakon;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The platforms a library is made for, as the jar's folders name them,
 * "os-arch", and the platform of a JVM by its os.name and os.arch. The build
 * writes the list into the jar, one platform a line followed by the os.arch
 * values a JVM of it reports, from the same list of platforms that its cross
 * builds follow; a jar without it names no platform.
 */
final class Platforms {
    /** The jar's resource holding the list. */
    static final String LIST_RESOURCE = "ostrakon/native/platforms.txt";

    /** Each platform and its os.arch values, in the list's order. */
    private static final Map<String, List<String>> ARCHITECTURES = read(LIST_RESOURCE);

    private Platforms() {}

    /** Every platform of the list, in its order. */
    static List<String> all() {
        return Collections.unmodifiableList(new ArrayList<>(ARCHITECTURES.keySet()));
    }

    /**
     * The platform of a JVM that reports these os.name and os.arch; null for
     * an operating system or architecture that no library is made for.
     */
    static String of(String osName, String osArch) {
        if (osName == null || osArch == null) {
            return null;
        }
        String os = osName.equals("Linux") ? "linux" : osName.startsWith("Windows") ? "windows" : null;
        if (os == null) {
            return null;
        }
        for (Map.Entry<String, List<String>> platform : ARCHITECTURES.entrySet()) {
            if (platform.getKey().startsWith(os + "-") && platform.getValue().contains(osArch)) {
                return platform.getKey();
            }
        }
        return null;
    }

    /**
     * The list's platforms; read from the jar as the library is, and split
     * by hand, since a resource stream and a regular expression would cost
     * the first call several milliseconds.
     */
    private static Map<String, List<String>> read(String resource) {
        Map<String, List<String>> platforms = new LinkedHashMap<>();
        byte[] list;
        try {
            list = JarLibrary.resourceBytes(resource);
        } catch (IOException e) {
            // A jar that cannot be read holds no library either.
            return platforms;
        }
        if (list != null) {
            for (String line : new String(list, StandardCharsets.UTF_8).split("\n")) {
                List<String> words = words(line);
                if (words.size() > 1) {
                    platforms.put(words.remove(0), words);
                }
            }
        }
        return platforms;
    }

    /** The line's words, between white space or control characters. */
    private static List<String> words(String line) {
        List<String> words = new ArrayList<>();
        int at = 0;
        while (at < line.length()) {
            int end = at;
            while (end < line.length() && line.charAt(end) > ' ') {
                end++;
            }
            if (end > at) {
                words.add(line.substring(at, end));
            }
            at = end + 1;
        }
        return words;
    }
}
