package ostrakon;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The calculator of ostrakon.jar in a fresh JVM of the tests' own JDK, with
 * JNI checking, as a user runs it; and the means the loader's tests share:
 * another user to run as, file modes, folder listings.
 */
final class JarRuns {
    /** Users that no account on the machine has, for the tests' attackers and victims. */
    static final int ATTACKER = 47_301;
    static final int VICTIM = 47_302;

    record Outcome(int exitCode, String stdout, String stderr) {}

    private JarRuns() {}

    /** java -jar ostrakon.jar ARGS in the folder, with the environment's variables added and the options given. */
    static Outcome run(Path folder, Map<String, String> environment, List<String> options, String... args)
            throws IOException, InterruptedException {
        return runAs(-1, folder, environment, options, args);
    }

    /** As run, as the user given (a uid; -1 for this process's own). */
    static Outcome runAs(int user, Path folder, Map<String, String> environment, List<String> options,
            String... args) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(asUser(user));
        command.addAll(List.of(Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni"));
        command.addAll(options);
        command.addAll(List.of("-jar", jar().toString()));
        command.addAll(List.of(args));
        return outcome(command, folder, environment);
    }

    /** The command run in the folder, with the environment's variables added, its input empty. */
    static Outcome outcome(List<String> command, Path folder, Map<String, String> environment)
            throws IOException, InterruptedException {
        Path stdout = Files.createTempFile("ostrakon-test", ".out");
        Path stderr = Files.createTempFile("ostrakon-test", ".err");
        try {
            ProcessBuilder builder = new ProcessBuilder(command).directory(folder.toFile())
                    .redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")))
                    .redirectOutput(stdout.toFile()).redirectError(stderr.toFile());
            builder.environment().putAll(environment);
            int exitCode = builder.start().waitFor();
            return new Outcome(exitCode, Files.readString(stdout, StandardCharsets.UTF_8),
                    Files.readString(stderr, StandardCharsets.UTF_8));
        } finally {
            Files.delete(stdout);
            Files.delete(stderr);
        }
    }

    /** The start of a command that runs the rest as the user given, with no groups; nothing for -1. */
    static List<String> asUser(int user) {
        if (user < 0) {
            return List.of();
        }
        return List.of("setpriv", "--reuid=" + user, "--regid=" + user, "--clear-groups", "--");
    }

    /** Whether the tests can act as other users: they run as root, as CI does. */
    static boolean canActAsOthers() throws IOException {
        return ((Integer) Files.getAttribute(Path.of("/proc/self"), "unix:uid")) == 0;
    }

    static Path jar() {
        return new File(System.getProperty("ostrakon.test.jar")).getAbsoluteFile().toPath();
    }

    /** Sets the folder's mode, sticky bit included, and its owner. */
    static Path chmod(Path path, int mode) throws IOException {
        Files.setAttribute(path, "unix:mode", mode);
        return path;
    }

    static Path chown(Path path, int user) throws IOException {
        Files.setAttribute(path, "unix:uid", user);
        Files.setAttribute(path, "unix:gid", user);
        return path;
    }

    static List<String> names(Path folder) throws IOException {
        try (Stream<Path> entries = Files.list(folder)) {
            return entries.map(p -> p.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }
}
