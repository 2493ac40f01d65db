package ostrakon.cli;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The command line's arguments as POSIX utilities read theirs: the options
 * first, up to the first operand or {@code --}, then the operands. An
 * argument of a minus sign and a digit, a point or white space is an operand,
 * a negative number, and so is a minus sign alone (an operation, or standard
 * input); after {@code --} every argument is an operand.
 */
final class Arguments {
    static final String VALUE = "--value";
    static final String GUI = "--gui";
    static final String HELP = "--help";
    static final String VERSION = "--version";
    static final String END_OF_OPTIONS = "--";
    static final List<String> OPTIONS = Arrays.asList(VALUE, GUI, HELP, VERSION, END_OF_OPTIONS);

    /** Arguments that no form takes; the message says which. */
    static final class UsageError extends Exception {
        private static final long serialVersionUID = 1L;

        UsageError(String message) {
            super(message);
        }
    }

    final List<String> options = new ArrayList<>();
    final List<String> operands = new ArrayList<>();

    private Arguments() {}

    static Arguments parse(String[] args) throws UsageError {
        Arguments arguments = new Arguments();
        int i = 0;
        for (; i < args.length && isOption(args[i]); i++) {
            if (args[i].equals(END_OF_OPTIONS)) {
                i++;
                break;
            }
            if (!OPTIONS.contains(args[i])) {
                throw new UsageError("unknown option '" + args[i] + "'");
            }
            arguments.options.add(args[i]);
        }
        for (; i < args.length; i++) {
            arguments.operands.add(args[i]);
        }
        return arguments;
    }

    boolean has(String option) {
        return options.contains(option);
    }

    private static boolean isOption(String argument) {
        if (argument.length() < 2 || argument.charAt(0) != '-') {
            return false;
        }
        char second = argument.charAt(1);
        return "0123456789. \t\r\n".indexOf(second) < 0;
    }
}
