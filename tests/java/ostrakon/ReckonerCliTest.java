package ostrakon;

import static ostrakon.Documents.completed;
import static ostrakon.Documents.response;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.OutputStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The command-line calculator, each case in a fresh JVM with JNI checking on. */
class ReckonerCliTest {
    private record Outcome(int exitCode, String stdout, String stderr) {}

    @Test
    void argumentsMakeTheRequest() throws Exception {
        Outcome outcome = runCli("", "12", "+", "30");
        assertAll(
                () -> assertEquals(0, outcome.exitCode()),
                () -> assertEquals(completed(12, 30, "+", 42) + "\n", outcome.stdout()),
                () -> assertEquals("", outcome.stderr()));
    }

    /** Unescaped, these operations would make the request malformed and the answer a rejection. */
    @ParameterizedTest
    @CsvSource({"<,&lt;", "&,&amp;", ">,&gt;"})
    void argumentsAreEscapedIntoTheRequest(String operation, String written) throws Exception {
        Outcome outcome = runCli("", "7", operation, "2");
        assertEquals(completed(7, 2, written, 0) + "\n", outcome.stdout());
    }

    @Test
    void standardInputIsARawRequestInUtf8() throws Exception {
        String request = "<X><RI-OPERAND-2>5</RI-OPERAND-2><RI-OPERAND-1>-3</RI-OPERAND-1>"
                + "<RI-OPERATION>\u00e9</RI-OPERATION></X>";
        Outcome outcome = runCli(request);
        assertEquals(0, outcome.exitCode());
        assertEquals(completed(-3, 5, "\ufffd", 0) + "\n", outcome.stdout());
    }

    @Test
    void aFreshProcessStartsFromZeroOperandsAndASpace() throws Exception {
        Outcome outcome = runCli("<RECKONER-INTERFACE/>");
        assertEquals(response("0", "0", " ", "0", Documents.COMPLETED) + "\n", outcome.stdout());
    }

    @ParameterizedTest
    @ValueSource(strings = {"12", "12 +", "1 + 2 3"})
    void wrongArgumentCountPrintsUsage(String arguments) throws Exception {
        Outcome outcome = runCli("", arguments.split(" "));
        assertAll(
                () -> assertEquals(2, outcome.exitCode()),
                () -> assertEquals("", outcome.stdout()),
                () -> assertTrue(outcome.stderr().startsWith("usage: "), outcome.stderr()));
    }

    private static Outcome runCli(String stdin, String... args) throws IOException, InterruptedException {
        List<String> command = JavaCommand.forClassPath();
        command.addAll(List.of(
                "-D" + Reckoner.LIBRARY_PROPERTY + "=" + System.getProperty(Reckoner.LIBRARY_PROPERTY),
                "-cp", System.getProperty("java.class.path"),
                ReckonerCli.class.getName()));
        command.addAll(List.of(args));
        Process process = new ProcessBuilder(command).start();
        CompletableFuture<byte[]> stderr = CompletableFuture.supplyAsync(() -> readAll(process));
        try (OutputStream in = process.getOutputStream()) {
            in.write(stdin.getBytes(StandardCharsets.UTF_8));
        }
        byte[] stdout = process.getInputStream().readAllBytes();
        int exitCode = process.waitFor();
        return new Outcome(exitCode, new String(stdout, StandardCharsets.UTF_8),
                new String(stderr.join(), StandardCharsets.UTF_8));
    }

    private static byte[] readAll(Process process) {
        try {
            return process.getErrorStream().readAllBytes();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
