package ostrakon.cli;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.Reckoner;
import ostrakon.RejectedRequestException;
import ostrakon.gui.ReckonerGui;
import ostrakon.input.OperandText;

/**
 * Command-line calculator on {@link Reckoner}. Standard input and output are
 * UTF-8; {@code --help} prints the forms, the limits and the exit statuses.
 */
public final class ReckonerCli {
    static final int COMPUTED = 0;
    static final int OVERFLOW = 1;
    static final int USAGE_ERROR = 2;
    static final int REJECTED = 3;

    /**
     * Set by the {@code ostrakon} script to {@code true} or {@code false}:
     * whether standard input is a terminal, which the JVM cannot tell alone.
     */
    static final String TERMINAL_PROPERTY = "ostrakon.stdin.terminal";

    static final String USAGE = String.join("\n",
            "usage: ostrakon [--value] OPERAND-1 OPERATION OPERAND-2",
            "       ostrakon [--value] [-] < REQUEST-DOCUMENT",
            "       ostrakon --gui [OPERAND-1 OPERATION OPERAND-2]",
            "       ostrakon --help");

    static final String HELP = String.join("\n",
            USAGE,
            "",
            "Computes with the Ostrakon library and prints its response document.",
            "",
            "  OPERAND-1 OPERATION OPERAND-2",
            "            computes one operation; OPERATION is +, - or * (quote the *",
            "            for the shell: '*'). An operand is a decimal number, optionally",
            "            signed and surrounded by white space, such as 12, -7 or 7.9.",
            "  -         reads a whole request document from standard input, as",
            "            happens too with no arguments when standard input is not a",
            "            terminal.",
            "  --value   prints the result alone, such as 42, instead of the document.",
            "  --gui     opens the desktop calculator, with the operands filled in",
            "            and computed when they are given.",
            "  --help    prints this text.",
            "",
            "Limits: operands are 32-bit, from -2147483648 to 2147483647; one beyond",
            "them is read as the nearest bound and a fraction is cut toward zero, each",
            "said on standard error. A product whose magnitude reaches 10^18 is an",
            "overflow. A request document holds at most 32,767 bytes.",
            "",
            "Exit status:",
            "  0  computed",
            "  1  the calculator reported an overflow (the document is still printed;",
            "     with --value nothing is)",
            "  2  usage error: wrong arguments, an operation other than + - *, or an",
            "     operand that is not a number (nothing is computed)",
            "  3  the request document was rejected; the reason is on standard error");

    private ReckonerCli() {}

    /**
     * Runs the calculator, or the desktop calculator for {@code --gui}, and
     * exits with the status {@code --help} lists.
     *
     * @param args the form's arguments, as {@code --help} prints them
     * @throws IOException when standard input or output fails
     * @throws InterruptedException when interrupted while the window is made
     */
    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length > 0 && args[0].equals("--gui")) {
            ReckonerGui.main(Arrays.copyOfRange(args, 1, args.length));
            return;
        }
        System.exit(run(args, System.in, stdinIsTerminal(), System.out, System.err));
    }

    private static boolean stdinIsTerminal() {
        String told = System.getProperty(TERMINAL_PROPERTY);
        return told != null ? Boolean.parseBoolean(told) : System.console() != null;
    }

    static int run(String[] args, InputStream in, boolean terminal, PrintStream out, PrintStream err)
            throws IOException {
        List<String> rest = new ArrayList<>(Arrays.asList(args));
        if (rest.equals(Arrays.asList("--help"))) {
            print(out, HELP);
            return COMPUTED;
        }
        boolean valueOnly = !rest.isEmpty() && rest.get(0).equals("--value");
        if (valueOnly) {
            rest.remove(0);
        }
        if (rest.size() == 3) {
            return computeArguments(rest.get(0), rest.get(1), rest.get(2), valueOnly, out, err);
        }
        boolean stdinForm = rest.equals(Arrays.asList("-")) || (rest.isEmpty() && !terminal);
        if (!stdinForm) {
            return usageError(err, rest.isEmpty() ? "no arguments, and standard input is a terminal"
                    : rest.size() + " arguments where 3 are needed");
        }
        String document = new String(readAll(in), StandardCharsets.UTF_8);
        Answer answer;
        try {
            answer = new Reckoner().respond(document);
        } catch (RejectedRequestException e) {
            err.println("ostrakon: the request document was rejected: " + e.getMessage());
            return REJECTED;
        }
        return report(answer, valueOnly, out, err);
    }

    private static int computeArguments(String typed1, String operationText, String typed2, boolean valueOnly,
            PrintStream out, PrintStream err) throws IOException {
        Operation operation = operationNamed(operationText);
        if (operation == null) {
            return usageError(err, "OPERATION is \"" + operationText + "\", which is none of +, - and *");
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

    private static int report(Answer answer, boolean valueOnly, PrintStream out, PrintStream err)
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

    private static void print(PrintStream out, String text) throws IOException {
        out.write((text + "\n").getBytes(StandardCharsets.UTF_8));
        out.flush();
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] chunk = new byte[8192];
        for (int n = in.read(chunk); n >= 0; n = in.read(chunk)) {
            bytes.write(chunk, 0, n);
        }
        return bytes.toByteArray();
    }
}
