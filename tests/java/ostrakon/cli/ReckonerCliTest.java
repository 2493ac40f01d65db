package ostrakon.cli;

import static ostrakon.Documents.completed;
import static ostrakon.Documents.response;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.OutputStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import ostrakon.Documents;
import ostrakon.JavaCommand;
import ostrakon.Reckoner;
import ostrakon.RejectedRequestException;

/** The command-line calculator, each case in a fresh JVM with JNI checking on. */
class ReckonerCliTest {
    private record Outcome(int exitCode, String stdout, String stderr) {}

    private static final String USAGE = ReckonerCli.USAGE + "\n";

    @Test
    void argumentsArePrintedAsTheResponse() throws Exception {
        Outcome outcome = runCli("", "12", "+", "30");
        assertAll(
                () -> assertEquals(0, outcome.exitCode()),
                () -> assertEquals(completed(12, 30, "+", 42) + "\n", outcome.stdout()),
                () -> assertEquals("", outcome.stderr()));
    }

    @ParameterizedTest
    @CsvSource({"12, +, 30, 42", "-7, *, 6, -42", "' 5 ', -, 12, -7", "-999999999, *, 1000000001, -999999999999999999"})
    void valuePrintsTheResultAlone(String operand1, String operation, String operand2, String result)
            throws Exception {
        Outcome outcome = runCli("", "--value", operand1, operation, operand2);
        assertEquals(new Outcome(0, result + "\n", ""), outcome);
    }

    /** An overflow still prints the document, but not a result of 0, and exits with 1. */
    @Test
    void anOverflowExitsWithOne() throws Exception {
        String note = "ostrakon: Numeric overflow occurred: the product's magnitude reaches 10^18\n";
        Outcome document = runCli("", "1000000000", "*", "1000000000");
        Outcome value = runCli("", "--value", "1000000000", "*", "1000000000");
        assertAll(
                () -> assertEquals(new Outcome(1, response("1000000000", "1000000000", "*", "0", Documents.OVERFLOW)
                        + "\n", note), document),
                () -> assertEquals(new Outcome(1, "", note), value));
    }

    /** Operands beyond the range or with a fraction are computed as the library reads them, with a note. */
    @Test
    void clampedAndCutOperandsAreComputedWithANote() throws Exception {
        Outcome outcome = runCli("", "--value", "99999999999", "*", " -7.9");
        assertEquals(new Outcome(0, "-15032385529\n",
                "ostrakon: OPERAND-1 \"99999999999\" read as 2147483647: beyond the 32-bit range\n"
                        + "ostrakon: OPERAND-2 \"-7.9\" read as -7: the fraction is cut\n"), outcome);
    }

    /** Nothing is sent and nothing printed; standard error names what is wrong, then the usage. */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "12                 | ostrakon: 1 arguments where 3 are needed",
        "12 +               | ostrakon: 2 arguments where 3 are needed",
        "1 + 2 3            | ostrakon: 4 arguments where 3 are needed",
        "--value 12         | ostrakon: 1 arguments where 3 are needed",
        "--help 12 + 3      | ostrakon: 4 arguments where 3 are needed",
        "12 / 30            | ostrakon: OPERATION is \"/\", which is none of +, - and *",
        "12 x 30            | ostrakon: OPERATION is \"x\", which is none of +, - and *",
        "12 ++ 30           | ostrakon: OPERATION is \"++\", which is none of +, - and *",
        "abc + 1            | ostrakon: OPERAND-1 is not a number: \"abc\"",
        "1 - 1e3            | ostrakon: OPERAND-2 is not a number: \"1e3\"",
        "1,000 * 1          | ostrakon: OPERAND-1 is not a number: \"1,000\"",
        "--value 1 + 0x10   | ostrakon: OPERAND-2 is not a number: \"0x10\"",
    })
    void usageErrorsExitWithTwo(String arguments, String said) throws Exception {
        Outcome outcome = runCli("", arguments.split(" "));
        assertEquals(new Outcome(2, "", said + "\n" + USAGE), outcome);
    }

    @Test
    void emptyOperandsAreSaidToBeEmpty() throws Exception {
        Outcome outcome = runCli("", "", "+", " ");
        assertEquals(new Outcome(2, "", "ostrakon: OPERAND-1 is empty\nostrakon: OPERAND-2 is empty\n" + USAGE),
                outcome);
    }

    @Test
    void helpPrintsTheFormsTheLimitsAndTheExitStatuses() throws Exception {
        Outcome outcome = runCli("", "--help");
        assertAll(
                () -> assertEquals(0, outcome.exitCode()),
                () -> assertEquals("", outcome.stderr()),
                () -> assertEquals(ReckonerCli.HELP + "\n", outcome.stdout()));
        for (String part : List.of("--value", "--gui", "  -  ", "+, - or *", "2147483647", "10^18", "32,767 bytes",
                "  0  computed", "  1  ", "  2  usage error", "  3  the request document was rejected")) {
            assertTrue(outcome.stdout().contains(part), "--help does not say " + part);
        }
    }

    @Test
    void standardInputIsARawRequestInUtf8() throws Exception {
        String request = "<X><RI-OPERAND-2>5</RI-OPERAND-2><RI-OPERAND-1>-3</RI-OPERAND-1>"
                + "<RI-OPERATION>\u00e9</RI-OPERATION></X>";
        Outcome outcome = runCli(request);
        assertEquals(new Outcome(0, completed(-3, 5, "\ufffd", 0) + "\n", ""), outcome);
    }

    @Test
    void aFreshProcessStartsFromZeroOperandsAndASpace() throws Exception {
        Outcome outcome = runCli("<RECKONER-INTERFACE/>");
        assertEquals(response("0", "0", " ", "0", Documents.COMPLETED) + "\n", outcome.stdout());
    }

    /** The request document in the repository, which the README sends, in each standard-input form. */
    @ParameterizedTest
    @CsvSource({"'', <RI-RESULT>360</RI-RESULT>", "-, <RI-RESULT>360</RI-RESULT>", "--value -, 360"})
    void theSampleRequestIsRead(String arguments, String expected) throws Exception {
        String sample = Files.readString(Path.of(System.getProperty("ostrakon.test.sample")));
        Outcome outcome = runCli(sample, arguments.isEmpty() ? new String[0] : arguments.split(" "));
        assertAll(
                () -> assertEquals(0, outcome.exitCode()),
                () -> assertTrue(outcome.stdout().contains(expected), outcome.stdout()),
                () -> assertEquals("", outcome.stderr()));
    }

    /** The library's reason, with its place, on standard error; nothing on standard output. */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>"
                + " | mismatched end tag at line 1, column 39: expected </RI-OPERAND-1>",
        "'' | ",
    })
    void aRejectedDocumentExitsWithThree(String document, String reason) throws Exception {
        Outcome outcome = runCli(document);
        RejectedRequestException expected = rejection(document);
        assertAll(
                () -> assertEquals(3, outcome.exitCode()),
                () -> assertEquals("", outcome.stdout()),
                () -> assertEquals("ostrakon: the request document was rejected: " + expected.getMessage() + "\n",
                        outcome.stderr()),
                () -> assertTrue(reason == null || expected.getMessage().equals(reason), expected.getMessage()));
    }

    /** With no arguments, a terminal on standard input gets the usage rather than a silent wait. */
    @Test
    void noArgumentsOnATerminalPrintTheUsage() throws Exception {
        Outcome told = runCli(Map.of(), "", List.of("-D" + ReckonerCli.TERMINAL_PROPERTY + "=true"));
        assertEquals(new Outcome(2, "", "ostrakon: no arguments, and standard input is a terminal\n" + USAGE), told);
    }

    /** Without the script's word, the JVM's console tells a terminal: here one that script(1) makes. */
    @Test
    void noArgumentsOnARealTerminalPrintTheUsage() throws Exception {
        List<String> command = new ArrayList<>(List.of("script", "--quiet", "--return", "--command"));
        command.add(String.join(" ", javaCommand(List.of())) + " </dev/tty");
        command.add("/dev/null");
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        process.getOutputStream().close();
        String said = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(2, process.waitFor(), said);
        assertTrue(said.contains("standard input is a terminal"), said);
    }

    @Test
    void theJarRunsAsAProgram() throws Exception {
        List<String> command = List.of(java(), "-jar", System.getProperty("ostrakon.test.jar"), "--value", "12",
                "*", "30");
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String said = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, process.waitFor(), said);
        assertEquals("360\n", said);
    }

    @Test
    void guiWithoutADisplaySaysSo() throws Exception {
        Outcome outcome = runCli(Map.of("DISPLAY", ""), "", List.of(), "--gui");
        assertAll(
                () -> assertEquals(1, outcome.exitCode()),
                () -> assertEquals("", outcome.stdout()),
                () -> assertTrue(outcome.stderr().contains("no display available"), outcome.stderr()));
    }

    private static RejectedRequestException rejection(String document) {
        try {
            new Reckoner().respond(document);
        } catch (RejectedRequestException e) {
            return e;
        }
        throw new AssertionError("not rejected: " + document);
    }

    private static Outcome runCli(String stdin, String... args) throws IOException, InterruptedException {
        return runCli(Map.of(), stdin, List.of(), args);
    }

    private static Outcome runCli(Map<String, String> environment, String stdin, List<String> options,
            String... args) throws IOException, InterruptedException {
        List<String> command = javaCommand(options);
        command.addAll(List.of(args));
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.environment().putAll(environment);
        Process process = builder.start();
        CompletableFuture<byte[]> stderr = CompletableFuture.supplyAsync(() -> readAll(process));
        try (OutputStream in = process.getOutputStream()) {
            in.write(stdin.getBytes(StandardCharsets.UTF_8));
        }
        byte[] stdout = process.getInputStream().readAllBytes();
        int exitCode = process.waitFor();
        return new Outcome(exitCode, new String(stdout, StandardCharsets.UTF_8),
                new String(stderr.join(), StandardCharsets.UTF_8));
    }

    /** The JVM of {@link JavaCommand}, the library and the class path of this one, and the calculator's class. */
    private static List<String> javaCommand(List<String> options) {
        List<String> command = JavaCommand.forClassPath();
        command.add("-D" + Reckoner.LIBRARY_PROPERTY + "=" + System.getProperty(Reckoner.LIBRARY_PROPERTY));
        command.addAll(options);
        command.addAll(List.of("-cp", System.getProperty("java.class.path"), ReckonerCli.class.getName()));
        return command;
    }

    private static String java() {
        return Path.of(System.getProperty("java.home"), "bin", "java").toString();
    }

    private static byte[] readAll(Process process) {
        try {
            return process.getErrorStream().readAllBytes();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
