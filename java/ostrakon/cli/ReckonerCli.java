package ostrakon.cli;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Collections;
import java.util.List;
import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.Reckoner;
import ostrakon.RejectedRequestException;
import ostrakon.gui.ReckonerGui;
import ostrakon.input.OperandText;

/**
 * Command-line calculator on {@link Reckoner}. Standard input and output are
 * UTF-8; {@code --help} prints the forms, the options, the limits and the
 * exit statuses.
 */
public final class ReckonerCli {
    static final int COMPUTED = 0;
    static final int OVERFLOW = 1;
    static final int USAGE_ERROR = 2;
    static final int REJECTED = 3;
    static final int LIBRARY_NOT_LOADED = 4;
    static final int FAILED = 5;
    /** The status of a command that SIGPIPE ends, 128 + 13, which a write to a pipe no one reads gives here. */
    static final int PIPE_CLOSED = 141;
    /** Not an exit status: the window is open and the JVM goes on until it closes. */
    private static final int WINDOW_OPEN = -1;

    /**
     * Set by the {@code ostrakon} script to {@code true} or {@code false}:
     * whether standard input is a terminal, which the JVM cannot tell alone.
     */
    static final String TERMINAL_PROPERTY = "ostrakon.stdin.terminal";

    static final String USAGE = String.join("\n",
            "Usage: ostrakon [--value] [--] OPERAND-1 OPERATION OPERAND-2",
            "  or:  ostrakon [--value] [-] < REQUEST-DOCUMENT",
            "  or:  ostrakon --gui [OPERAND-1 OPERATION OPERAND-2]",
            "  or:  ostrakon --help | --version");

    static final String HELP = String.join("\n",
            USAGE,
            "Computes with the Ostrakon library and prints its response document.",
            "",
            "With OPERAND-1 OPERATION OPERAND-2 it computes one operation: OPERATION is",
            "+, - or * (quote the * for the shell: '*'), and an operand is a decimal",
            "number, optionally signed and surrounded by white space, such as 12, -7 or",
            "7.9. With -, or with no arguments when standard input is not a terminal,",
            "it sends the request document on standard input, which must be UTF-8, as",
            "it is.",
            "",
            "Options:",
            "  --value    print the result alone, such as 42, instead of the document",
            "  --gui      open the desktop calculator, with the operands filled in and",
            "             computed when they are given; without a display, or when the",
            "             library cannot be loaded (said in a dialog), it exits with 1",
            "  --help     print this help and exit",
            "  --version  print the version and the license and exit",
            "  --         end the options: each argument after it is an operand, even",
            "             one that begins with - (ostrakon --value -- -5 + 3 prints -2)",
            "",
            "Limits: operands are 32-bit, from -2147483648 to 2147483647; one beyond",
            "them is read as the nearest bound and a fraction is cut toward zero, each",
            "said on standard error. A product whose magnitude reaches 10^18 is an",
            "overflow. A request document holds at most 32,767 bytes, counted in the",
            "JVM's modified UTF-8: a character beyond ASCII counts 2 or 3, U+0000 2, and",
            "one beyond the Basic Multilingual Plane 6; a longer one is refused unread.",
            "A document whose operation is none of + - * is answered with the result 0,",
            "which is printed with a warning that it is not a computation.",
            "",
            "Exit status:",
            "  0    computed, or a document answered without a computation",
            "  1    the calculator reported an overflow (the document is still printed;",
            "       with --value nothing is)",
            "  2    usage error: an unknown option, wrong arguments, an operation other",
            "       than + - *, or an operand that is not a number (nothing is computed)",
            "  3    the request document was rejected: not UTF-8, too long, or refused",
            "       by the library; the reason, and its place, is on standard error",
            "  4    the native library cannot be loaded; the loader's reason is on",
            "       standard error",
            "  5    another failure, said on standard error: standard input could not",
            "       be read or standard output written (a full disk), out of memory",
            "  141  standard output is a pipe that no one reads any more, as SIGPIPE",
            "       ends a command; nothing is said");

    private ReckonerCli() {}

    /**
     * Runs the calculator, or the desktop calculator for {@code --gui}, and
     * exits with the status {@code --help} lists.
     *
     * @param args the form's arguments, as {@code --help} prints them
     */
    public static void main(String[] args) {
        int status = run(args, System.in, new FileOutputStream(FileDescriptor.out), System.err);
        // A computation ends as the JVM's last thread does, with status 0: System.exit starts the JVM's
        // logging first on JDK 25 (not on 17), which costs the command a few milliseconds.
        if (status != COMPUTED && status != WINDOW_OPEN) {
            System.exit(status);
        }
    }

    /** Asked only when the form depends on it: the console costs a start on JDK 25 some milliseconds. */
    private static boolean stdinIsTerminal() {
        String told = System.getProperty(TERMINAL_PROPERTY);
        return told != null ? Boolean.parseBoolean(told) : System.console() != null;
    }

    /** The exit status, after what the form prints; each failure said in one line, or the loader's few. */
    static int run(String[] args, InputStream in, OutputStream out, PrintStream err) {
        try {
            return runForm(Arguments.parse(args), in, out, err);
        } catch (Arguments.UsageError e) {
            return usageError(err, e.getMessage());
        } catch (RequestInput.Refused e) {
            return rejected(err, e.getMessage());
        } catch (UnsatisfiedLinkError e) {
            err.println("ostrakon: the native library cannot be loaded:");
            for (String part : String.valueOf(e.getMessage()).split("; ")) {
                err.println("  " + part);
            }
            return LIBRARY_NOT_LOADED;
        } catch (OutputFailure e) {
            return e.pipeClosed() ? PIPE_CLOSED : failed(err, "cannot write standard output: " + e.getMessage());
        } catch (IOException e) {
            return failed(err, "cannot read standard input: " + e.getMessage());
        } catch (OutOfMemoryError e) {
            return failed(err, "out of memory");
        } catch (RuntimeException | InterruptedException | Error e) {
            return failed(err, "unexpected failure: " + e);
        }
    }

    private static int runForm(Arguments arguments, InputStream in, OutputStream out, PrintStream err)
            throws Arguments.UsageError, RequestInput.Refused, IOException, InterruptedException {
        if (arguments.has(Arguments.HELP)) {
            print(out, HELP);
            return COMPUTED;
        }
        if (arguments.has(Arguments.VERSION)) {
            print(out, About.text());
            return COMPUTED;
        }
        boolean valueOnly = arguments.has(Arguments.VALUE);
        List<String> operands = arguments.operands;
        if (arguments.has(Arguments.GUI)) {
            if (valueOnly) {
                throw new Arguments.UsageError("--gui shows the result in the window: it takes no --value");
            }
            ReckonerGui.main(operands.toArray(new String[0]));
            return WINDOW_OPEN;
        }
        if (operands.size() == 3) {
            return computeArguments(operands.get(0), operands.get(1), operands.get(2), valueOnly, out, err);
        }
        boolean stdinForm = operands.equals(Collections.singletonList("-")) || (operands.isEmpty() && !stdinIsTerminal());
        if (!stdinForm) {
            throw new Arguments.UsageError(operands.isEmpty() ? "no arguments, and standard input is a terminal"
                    : operands.size() + (operands.size() == 1 ? " argument" : " arguments") + " where 3 are needed");
        }
        return computeDocument(RequestInput.read(in), valueOnly, out, err);
    }

    private static int computeDocument(String document, boolean valueOnly, OutputStream out, PrintStream err)
            throws IOException {
        Answer answer;
        try {
            answer = new Reckoner().respond(document);
        } catch (RejectedRequestException e) {
            return rejected(err, e.fault().equals(RejectedRequestException.TOO_LONG) ? RequestInput.TOO_LONG
                    : e.getMessage());
        }
        if (answer.operation() == null) {
            err.println("ostrakon: warning: the operation \"" + answer.operationText()
                    + "\" is none of +, - and *: the result 0 is not a computation");
        }
        return report(answer, valueOnly, out, err);
    }

    private static int computeArguments(String typed1, String operationText, String typed2, boolean valueOnly,
            OutputStream out, PrintStream err) throws IOException, Arguments.UsageError {
        Operation operation = operationNamed(operationText);
        if (operation == null) {
            throw new Arguments.UsageError(
                    "OPERATION is \"" + operationText + "\", which is none of +, - and *");
        }
        OperandText operand1 = OperandText.read(typed1);
        OperandText operand2 = OperandText.read(typed2);
        String refused = refusal("OPERAND-1", typed1, operand1) + refusal("OPERAND-2", typed2, operand2);
        if (!refused.isEmpty()) {
            err.print(refused);
            err.println(USAGE);
            return USAGE_ERROR;
        }
        note(err, "OPERAND-1", typed1, operand1);
        note(err, "OPERAND-2", typed2, operand2);
        Answer answer = new Reckoner().compute(operand1.value(), operation, operand2.value());
        return report(answer, valueOnly, out, err);
    }

    /** The operation whose symbol the text is, or null when it is none. */
    private static Operation operationNamed(String text) {
        for (Operation operation : Operation.values()) {
            if (text.equals(String.valueOf(operation.symbol()))) {
                return operation;
            }
        }
        return null;
    }

    /** The line that refuses an operand that is not a number, or nothing. */
    private static String refusal(String name, String typed, OperandText operand) {
        if (operand.isNumber()) {
            return "";
        }
        if (operand.isEmpty()) {
            return "ostrakon: " + name + " is empty\n";
        }
        return "ostrakon: " + name + " is not a number: \"" + typed + "\"\n";
    }

    private static void note(PrintStream err, String name, String typed, OperandText operand) {
        if (!operand.note().isEmpty()) {
            err.println("ostrakon: " + name + " \"" + typed.trim() + "\" " + operand.note());
        }
    }

    private static int report(Answer answer, boolean valueOnly, OutputStream out, PrintStream err)
            throws IOException {
        if (answer.overflowed()) {
            err.println("ostrakon: " + answer.message() + ": the product's magnitude reaches 10^18");
            if (!valueOnly) {
                print(out, answer.document());
            }
            return OVERFLOW;
        }
        print(out, valueOnly ? Long.toString(answer.result()) : answer.document());
        return COMPUTED;
    }

    private static int usageError(PrintStream err, String why) {
        err.println("ostrakon: " + why);
        err.println(USAGE);
        return USAGE_ERROR;
    }

    private static int rejected(PrintStream err, String why) {
        err.println("ostrakon: the request document was rejected: " + why);
        return REJECTED;
    }

    private static int failed(PrintStream err, String why) {
        err.println("ostrakon: " + why);
        return FAILED;
    }

    /** A failed write or flush of standard output, with the system's reason. */
    private static final class OutputFailure extends IOException {
        private static final long serialVersionUID = 1L;

        OutputFailure(IOException cause) {
            super(cause.getMessage(), cause);
        }

        /** The system's word for a write to a pipe whose reading end is closed (EPIPE). */
        boolean pipeClosed() {
            return "Broken pipe".equals(getMessage());
        }
    }

    private static void print(OutputStream out, String text) throws OutputFailure {
        try {
            out.write((text + "\n").getBytes(StandardCharsets.UTF_8));
            out.flush();
        } catch (IOException e) {
            throw new OutputFailure(e);
        }
    }
}
