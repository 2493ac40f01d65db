package ostrakon;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The start of a java command on the tests' own JDK, for a calculator in a fresh JVM. */
public final class JavaCommand {
    private JavaCommand() {}

    /**
     * java with JNI checking, and with native access enabled where the JDK
     * (24 on) would otherwise warn about a library loaded from the class path.
     */
    public static List<String> forClassPath() {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni"));
        if (Runtime.version().feature() >= 24) {
            command.add("--enable-native-access=ALL-UNNAMED");
        }
        return command;
    }
}
