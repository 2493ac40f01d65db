package ostrakon.cli;

import static ostrakon.Documents.completed;
import static ostrakon.Documents.response;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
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
import java.util.regex.Matcher;
import java.util.regex.Pattern;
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

    /**
     * The words of a command line and what the command does: exit with 0 and
     * print the value, or exit with 2, print nothing, and name on standard
     * error what is wrong, then the usage. After --, and only after it, an
     * argument that looks like an option is an operand.
     */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "12                    | 2 | ostrakon: 1 argument where 3 are needed",
        "12 +                  | 2 | ostrakon: 2 arguments where 3 are needed",
        "1 + 2 3               | 2 | ostrakon: 4 arguments where 3 are needed",
        "--value 12            | 2 | ostrakon: 1 argument where 3 are needed",
        "12 + 3 --value        | 2 | ostrakon: 4 arguments where 3 are needed",
        "--value -- 12         | 2 | ostrakon: 1 argument where 3 are needed",
        "--valu 1 + 2          | 2 | ostrakon: unknown option '--valu'",
        "-v 1 + 2              | 2 | ostrakon: unknown option '-v'",
        "--value -x 1 + 2      | 2 | ostrakon: unknown option '-x'",
        "--value-- 1 + 2       | 2 | ostrakon: unknown option '--value--'",
        "--gui --value         | 2 | ostrakon: --gui shows the result in the window: it takes no --value",
        "--value -- --7 + 1    | 2 | ostrakon: OPERAND-1 is not a number: \"--7\"",
        "--value - 5 + 1       | 2 | ostrakon: 4 arguments where 3 are needed",
        "12 / 30               | 2 | ostrakon: OPERATION is \"/\", which is none of +, - and *",
        "12 x 30               | 2 | ostrakon: OPERATION is \"x\", which is none of +, - and *",
        "12 ++ 30              | 2 | ostrakon: OPERATION is \"++\", which is none of +, - and *",
        "abc + 1               | 2 | ostrakon: OPERAND-1 is not a number: \"abc\"",
        "1 - 1e3               | 2 | ostrakon: OPERAND-2 is not a number: \"1e3\"",
        "1,000 * 1             | 2 | ostrakon: OPERAND-1 is not a number: \"1,000\"",
        "--value 1 + 0x10      | 2 | ostrakon: OPERAND-2 is not a number: \"0x10\"",
        "--value -- -5 + 3     | 0 | -2",
        "--value -5 + 3        | 0 | -2",
        "--value -- 12 - -3    | 0 | 15",
        "--value -0 - 3        | 0 | -3",
    })
    void argumentsAreComputedOrAUsageError(String arguments, int exitCode, String said) throws Exception {
        Outcome expected = exitCode == 0 ? new Outcome(0, said + "\n", "")
                : new Outcome(exitCode, "", said + "\n" + USAGE);
        assertEquals(expected, runCli("", arguments.split(" ")));
    }

    @Test
    void emptyOperandsAreSaidToBeEmpty() throws Exception {
        Outcome outcome = runCli("", "", "+", " ");
        assertEquals(new Outcome(2, "", "ostrakon: OPERAND-1 is empty\nostrakon: OPERAND-2 is empty\n" + USAGE),
                outcome);
    }

    /** Each option the parser knows and each status the command exits with, in --help and so in the manual page. */
    @Test
    void helpPrintsTheFormsTheOptionsTheLimitsAndTheExitStatuses() throws Exception {
        Outcome outcome = runCli("", "--help");
        assertAll(
                () -> assertEquals(0, outcome.exitCode()),
                () -> assertEquals("", outcome.stderr()),
                () -> assertEquals(ReckonerCli.HELP + "\n", outcome.stdout()));
        List<String> parts = new ArrayList<>(List.of("+, - or *", "2147483647", "10^18", "32,767 bytes",
                "modified", "Basic Multilingual Plane 6", "none of + - *"));
        for (String option : Arguments.OPTIONS) {
            parts.add("\n  " + option + " ");
        }
        for (int status : new int[] {ReckonerCli.COMPUTED, ReckonerCli.OVERFLOW, ReckonerCli.USAGE_ERROR,
                ReckonerCli.REJECTED, ReckonerCli.LIBRARY_NOT_LOADED, ReckonerCli.FAILED, ReckonerCli.PIPE_CLOSED}) {
            parts.add("\n  " + status + " ");
        }
        for (String part : parts) {
            assertTrue(outcome.stdout().contains(part), "--help does not say " + part);
        }
    }

    /** GNU's form: the name and version, then the license as LICENSE names it. */
    @Test
    void versionPrintsTheVersionAndTheLicense() throws Exception {
        String license = Files.readAllLines(Path.of(System.getProperty("ostrakon.test.license"))).stream()
                .map(String::trim).filter(line -> !line.isEmpty()).limit(2).reduce((name, version) ->
                        name + ", " + version.replaceAll(",.*", "")).orElseThrow();
        for (String[] arguments : new String[][] {{"--version"}, {"--value", "--version", "1", "+", "2"}}) {
            assertEquals(new Outcome(0, "ostrakon " + System.getProperty("ostrakon.test.version") + "\nLicense: "
                    + license + "\n", ""), runCli("", arguments));
        }
    }

    @Test
    void standardInputIsARawRequestInUtf8() throws Exception {
        String request = "<X><RI-OPERAND-2>5</RI-OPERAND-2><RI-OPERAND-1>-3</RI-OPERAND-1>"
                + "<RI-OPERATION>\u00e9</RI-OPERATION></X>";
        Outcome outcome = runCli(request);
        assertEquals(new Outcome(0, completed(-3, 5, "\ufffd", 0) + "\n", noComputation("\ufffd")), outcome);
    }

    /** The library's answer is what was asked for, so it is printed; the warning says the 0 is no result. */
    @ParameterizedTest
    @CsvSource({"'', /", "--value, %", "-, ' '"})
    void anOperationNoneOfTheThreeIsAnsweredWithAWarning(String option, String operation) throws Exception {
        String request = "<R><RI-OPERAND-1>6</RI-OPERAND-1><RI-OPERAND-2>3</RI-OPERAND-2><RI-OPERATION>"
                + operation + "</RI-OPERATION></R>";
        Outcome outcome = runCli(request, option.isEmpty() ? new String[0] : new String[] {option});
        String printed = option.equals("--value") ? "0" : completed(6, 3, operation, 0);
        assertEquals(new Outcome(0, printed + "\n", noComputation(operation)), outcome);
    }

    private static String noComputation(String operation) {
        return "ostrakon: warning: the operation \"" + operation
                + "\" is none of +, - and *: the result 0 is not a computation\n";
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

    private static final String SUM = "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1>"
            + "<RI-OPERAND-2>2</RI-OPERAND-2><RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
    private static final String TOO_LONG = "ostrakon: the request document was rejected: too long: more than the"
            + " 32,767 bytes the library reads, counted in the JVM's modified UTF-8\n";

    /** A request of the limit's length in UTF-8, its padding after the root. */
    private static String padded(String tail, int utf8Length) {
        int used = (SUM + tail).getBytes(StandardCharsets.UTF_8).length;
        return SUM + " ".repeat(utf8Length - used) + tail;
    }

    /**
     * The limit is counted as the library counts, in modified UTF-8; a
     * request over it is said to be too long, with no place in it.
     */
    @Test
    void aRequestOverTheLimitIsTooLong() throws Exception {
        int limit = Reckoner.MAX_REQUEST_BYTES;
        String sum = completed(1, 2, "+", 3) + "\n";
        String supplementary = "<!--" + "\ud834\udd1e".repeat(8000) + "-->";
        assertAll(
                () -> assertEquals(new Outcome(0, sum, ""), runCli(padded("", limit))),
                () -> assertEquals(new Outcome(3, "", TOO_LONG), runCli(padded("", limit + 1))),
                () -> assertEquals(new Outcome(3, "", TOO_LONG), runCli(padded("", 100 * limit))),
                // U+0000 takes 2 bytes as the library counts.
                () -> assertEquals(new Outcome(3, "", TOO_LONG), runCli(padded("\u0000", limit))),
                // 32,004 bytes of UTF-8, 48,004 of modified UTF-8.
                () -> assertEquals(new Outcome(3, "", TOO_LONG), runCli(SUM + supplementary)));
    }

    /**
     * An endless stream is refused once the limit and a byte are read: the
     * command stops reading, so what it took is bounded by that and the pipe's
     * buffer, however much more the writer has, and its heap is small.
     */
    @Test
    void anEndlessStreamIsRefusedAfterTheLimitAndOneByte() throws Exception {
        List<String> command = javaCommand(List.of("-Xmx16m"));
        command.add("-");
        Process process = new ProcessBuilder(command).start();
        CompletableFuture<byte[]> stderr = CompletableFuture.supplyAsync(() -> readAll(process));
        byte[] chunk = " ".repeat(8192).getBytes(StandardCharsets.US_ASCII);
        long offered = 256L << 20;
        long written = 0;
        try (OutputStream in = process.getOutputStream()) {
            in.write('<');
            for (; written < offered; written += chunk.length) {
                in.write(chunk);
            }
        } catch (IOException closedByTheCommand) {
            // The command has ended and its standard input with it.
        }
        int status = process.waitFor();
        assertAll(
                () -> assertEquals(3, status),
                () -> assertEquals(TOO_LONG, new String(stderr.join(), StandardCharsets.UTF_8)),
                () -> assertEquals("", new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8)));
        assertTrue(written < (1 << 20), written + " bytes taken");
    }

    /**
     * The first byte that is not UTF-8, its offset from 0 and its line and
     * column in characters from 1: a line ends at LF, CR or CR LF, and a
     * character beyond the Basic Multilingual Plane is one column.
     */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "<R><RI-OPERAND-1>1{C3}</RI-OPERAND-1></R>  | C3 | 18 | 1 | 19",
        "<R>{0A}{C3}{A9}{80}</R>                    | 80 | 6  | 2 | 2",
        "<R>{0D}{0A}{0D}{0A}ab{FF}</R>              | FF | 9  | 3 | 3",
        "<R>{0D}x{C0}{AF}</R>                       | C0 | 5  | 2 | 2",
        "<R>{ED}{A0}{80}</R>                        | ED | 3  | 1 | 4",
        "<R>{F0}{9D}{84}{9E}{F8}</R>                | F8 | 7  | 1 | 5",
        "<R>{F4}{90}{80}{80}</R>                    | F4 | 3  | 1 | 4",
        "<R>{E2}{82}                                | E2 | 3  | 1 | 4",
    })
    void inputThatIsNotUtf8IsRefusedWithItsPlace(String notation, String bad, int offset, int line, int column)
            throws Exception {
        Outcome outcome = runBytes(bytes(notation));
        assertEquals(new Outcome(3, "", "ostrakon: the request document was rejected: not UTF-8: byte 0x" + bad
                + " at offset " + offset + " (line " + line + ", column " + column + ")\n"), outcome);
    }

    /** A full disk is said with the system's words, in each form that prints. */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {"12 + 30", "--value 12 * 30", "--help", "--version", "-"})
    void aFailedWriteExitsWithTheSystemsReason(String arguments) throws Exception {
        List<String> command = javaCommand(List.of());
        command.addAll(List.of(arguments.split(" ")));
        ProcessBuilder builder = new ProcessBuilder(command).redirectOutput(new File("/dev/full"));
        Outcome outcome = run(builder, SUM.getBytes(StandardCharsets.UTF_8));
        assertEquals(new Outcome(5, "", "ostrakon: cannot write standard output: No space left on device\n"),
                outcome);
    }

    /** A reader that has gone ends the command as SIGPIPE would: quietly, with 128 + 13. */
    @Test
    void aPipeWithoutAReaderEndsTheCommandQuietly() throws Exception {
        List<String> command = javaCommand(List.of());
        command.add("-");
        Process process = new ProcessBuilder(command).start();
        CompletableFuture<byte[]> stderr = CompletableFuture.supplyAsync(() -> readAll(process));
        process.getInputStream().close();
        try (OutputStream in = process.getOutputStream()) {
            in.write(SUM.getBytes(StandardCharsets.UTF_8));
        }
        assertEquals(141, process.waitFor());
        assertEquals("", new String(stderr.join(), StandardCharsets.UTF_8));
    }

    /** The loader's reason, a few lines of it, and no stack trace; the status is the library's own. */
    @Test
    void aLibraryThatCannotLoadHasItsOwnStatus() throws Exception {
        Path empty = Files.createTempDirectory("ostrakon-cli-test");
        List<String> jar = JavaCommand.forClassPath();
        jar.addAll(List.of("-Dos.arch=sparc", "-Djava.library.path=" + empty, "-jar",
                System.getProperty("ostrakon.test.jar"), "1", "+", "2"));
        Outcome named = runCli(Map.of(), "", List.of("-D" + Reckoner.LIBRARY_PROPERTY + "=/missing/libostrakon.so"),
                "1", "+", "2");
        Outcome unknown = run(new ProcessBuilder(jar), new byte[0]);
        for (Outcome outcome : List.of(named, unknown)) {
            String[] lines = outcome.stderr().split("\n");
            assertAll(outcome.toString(),
                    () -> assertEquals(4, outcome.exitCode()),
                    () -> assertEquals("", outcome.stdout()),
                    () -> assertEquals("ostrakon: the native library cannot be loaded:", lines[0]),
                    () -> assertTrue(lines.length <= 8),
                    () -> assertFalse(outcome.stderr().contains("\tat ") || outcome.stderr().contains("Exception in")));
        }
        assertTrue(named.stderr().contains("/missing/libostrakon.so"), named.stderr());
        assertTrue(unknown.stderr().contains("Linux/sparc"), unknown.stderr());
    }

    /** Standard input that cannot be read is one line and a status of its own. */
    @Test
    void standardInputThatIsAFolderIsAFailure() throws Exception {
        List<String> command = new ArrayList<>(List.of("bash", "-c", "exec \"$@\" < /", "-"));
        command.addAll(javaCommand(List.of()));
        Outcome outcome = run(new ProcessBuilder(command), new byte[0]);
        assertEquals(new Outcome(5, "", "ostrakon: cannot read standard input: Is a directory\n"), outcome);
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
        return run(builder, stdin.getBytes(StandardCharsets.UTF_8));
    }

    private static Outcome runBytes(byte[] stdin, String... args) throws IOException, InterruptedException {
        List<String> command = javaCommand(List.of());
        command.addAll(List.of(args));
        return run(new ProcessBuilder(command), stdin);
    }

    /** Runs the command with the builder's redirections, standard input given unless redirected. */
    private static Outcome run(ProcessBuilder builder, byte[] stdin) throws IOException, InterruptedException {
        Process process = builder.start();
        CompletableFuture<byte[]> stderr = CompletableFuture.supplyAsync(() -> readAll(process));
        try (OutputStream in = process.getOutputStream()) {
            in.write(stdin);
        } catch (IOException stoppedReading) {
            // A command that refuses a long request reads no further than it needs.
        }
        byte[] stdout = process.getInputStream().readAllBytes();
        int exitCode = process.waitFor();
        return new Outcome(exitCode, new String(stdout, StandardCharsets.UTF_8),
                new String(stderr.join(), StandardCharsets.UTF_8));
    }

    /** The text's UTF-8 with each {XX} a byte of its own, such as {C3}. */
    private static byte[] bytes(String notation) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        Matcher raw = Pattern.compile("\\{([0-9A-F]{2})}").matcher(notation);
        int from = 0;
        while (raw.find()) {
            out.writeBytes(notation.substring(from, raw.start()).getBytes(StandardCharsets.UTF_8));
            out.write(Integer.parseInt(raw.group(1), 16));
            from = raw.end();
        }
        out.writeBytes(notation.substring(from).getBytes(StandardCharsets.UTF_8));
        return out.toByteArray();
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
