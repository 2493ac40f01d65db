package ostrakon;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * Command-line calculator on {@link Reckoner}: {@code OPERAND-1 OPERATION
 * OPERAND-2} as three arguments, or a whole request document on standard
 * input when there are none. Prints the response document and a newline.
 * Standard input and output are UTF-8.
 */
public final class ReckonerCli {
    static final String USAGE = "usage: ostrakon OPERAND-1 OPERATION OPERAND-2   (or a request document on standard input)";

    private ReckonerCli() {}

    /**
     * Runs the calculator and exits with 0, or with 2 after printing the
     * usage for a wrong number of arguments.
     *
     * @param args the operands and the operation, or nothing
     * @throws IOException when standard input or output fails
     */
    public static void main(String[] args) throws IOException {
        System.exit(run(args, System.in, System.out, System.err));
    }

    static int run(String[] args, InputStream in, PrintStream out, PrintStream err) throws IOException {
        String request;
        if (args.length == 0) {
            request = new String(readAll(in), StandardCharsets.UTF_8);
        } else if (args.length == 3) {
            request = request(args[0], args[1], args[2]);
        } else {
            err.println(USAGE);
            return 2;
        }
        String response = new Reckoner().reckonerXmlInterface(request);
        out.write((response + "\n").getBytes(StandardCharsets.UTF_8));
        out.flush();
        return 0;
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] chunk = new byte[8192];
        for (int n = in.read(chunk); n >= 0; n = in.read(chunk)) {
            bytes.write(chunk, 0, n);
        }
        return bytes.toByteArray();
    }

    /** The request document for two operands and an operation, each taken as text. */
    static String request(String operand1, String operation, String operand2) {
        return "<RECKONER-INTERFACE>"
                + element("RI-OPERAND-1", operand1)
                + element("RI-OPERAND-2", operand2)
                + element("RI-OPERATION", operation)
                + "</RECKONER-INTERFACE>";
    }

    private static String element(String name, String content) {
        return "<" + name + ">" + escape(content) + "</" + name + ">";
    }

    private static String escape(String text) {
        StringBuilder escaped = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '&':
                    escaped.append("&amp;");
                    break;
                case '<':
                    escaped.append("&lt;");
                    break;
                case '>':
                    escaped.append("&gt;");
                    break;
                default:
                    escaped.append(c);
            }
        }
        return escaped.toString();
    }
}
