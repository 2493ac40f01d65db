package ostrakon;

import java.util.Collections;
import java.util.List;

/**
 * The platforms whose native library this jar carries, as its folders name
 * them ({@code linux-x86_64}, {@code windows-x86}, ...). Asking loads no
 * library, so it can be told when the library cannot be loaded.
 */
public final class LibraryPlatforms {
    private LibraryPlatforms() {}

    /**
     * The platforms the jar holds a library for, in the order of every
     * platform a library is made for.
     *
     * @return the platforms, none when the classes run outside the jar
     */
    public static List<String> carried() {
        return Collections.unmodifiableList(NativeLibrary.jarPlatforms());
    }
}
