package ostrakon.gui;

import java.awt.AWTError;
import java.awt.GraphicsEnvironment;
import java.awt.HeadlessException;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.util.List;
import java.util.function.Supplier;
import javax.swing.JFrame;
import javax.swing.JOptionPane;
import javax.swing.SwingUtilities;
import javax.swing.UIManager;
import javax.swing.UnsupportedLookAndFeelException;
import ostrakon.LibraryPlatforms;
import ostrakon.Reckoner;

/**
 * The desktop calculator on {@link Reckoner}; needs a display. Each answer
 * the window shows is also written to standard output, one line as in its
 * history ({@code 12 * 30 = 360}), so that a script can read what it shows.
 */
public final class ReckonerGui {
    static final String TITLE = "Ostrakon calculator";
    static final String USAGE = "usage: ostrakon --gui [OPERAND-1 OPERATION OPERAND-2]";
    static final String LOAD_FAILURE_TITLE = TITLE + ": the library cannot be loaded";

    private ReckonerGui() {}

    /**
     * Opens the calculator's window; with three arguments it fills them in and
     * computes at once. Exits with status 2 after the usage for other
     * arguments; without a display, or when the native library cannot be
     * loaded (said in a dialog), with status 1.
     *
     * @param args none, or the first operand, the operation and the second operand
     * @throws InterruptedException when interrupted while the window is made
     */
    public static void main(String[] args) throws InterruptedException {
        CalculatorThread opening = new CalculatorThread(() -> open(args, Reckoner::new, System.out, System.err));
        opening.start();
        opening.join();
        if (opening.status != 0) {
            System.exit(opening.status);
        }
    }

    /** What to do when the library cannot be loaded, true for the jar in hand: the platforms it carries. */
    static String whatToDo(List<String> carried) {
        String platforms = carried.isEmpty() ? "no platform" : String.join(", ", carried);
        return "This jar carries the library for " + platforms + ". Install the calculator's package again, or "
                + "start the calculator from a jar that carries the library for this platform (./test.sh makes "
                + "build/java/ostrakon.jar with every platform's). A library file of your own, built from source, "
                + "is named with -D" + Reckoner.LIBRARY_PROPERTY + "=/path/to/libostrakon.so.";
    }

    /** Opens the window and returns 0, or returns the exit status of a failure once it has been said. */
    static int open(String[] args, Supplier<Reckoner> reckoner, PrintStream out, PrintStream err)
            throws InterruptedException {
        if ((args.length != 0 && args.length != 3) || (args.length == 3 && !CalculatorPanel.offers(args[1]))) {
            err.println(USAGE);
            return 2;
        }
        if (!displayAvailable()) {
            err.println("ostrakon --gui: no display available (DISPLAY is not set or the JVM is headless)");
            return 1;
        }
        try {
            return onEdt(() -> {
                useSystemLookAndFeel();
                Reckoner loaded;
                try {
                    loaded = reckoner.get();
                } catch (LinkageError e) {
                    err.println("ostrakon --gui: the native library cannot be loaded: " + e.getMessage());
                    showLoadFailure(e);
                    return 1;
                }
                JFrame frame = createWindow(new CalculatorModel(loaded::compute));
                CalculatorPanel panel = (CalculatorPanel) frame.getContentPane();
                panel.addPropertyChangeListener(CalculatorPanel.CALCULATION_PROPERTY, event -> {
                    out.println(((Calculation) event.getNewValue()).summary());
                    out.flush();
                });
                frame.setVisible(true);
                if (args.length == 3) {
                    panel.compute(args[0], args[1], args[2]);
                }
                return 0;
            });
        } catch (AWTError | HeadlessException e) {
            return noWindow(e, err);
        } catch (InvocationTargetException e) {
            if (!(e.getCause() instanceof AWTError || e.getCause() instanceof HeadlessException)) {
                throw new IllegalStateException(e.getCause());
            }
            return noWindow(e.getCause(), err);
        }
    }

    /** A display that is named but cannot be reached, or a JVM without its X11 part. */
    private static int noWindow(Throwable e, PrintStream err) {
        err.println("ostrakon --gui: cannot open a window: " + e.getMessage());
        return 1;
    }

    /** The loader's own words and what to do, in a dialog that waits to be closed. */
    static void showLoadFailure(LinkageError e) {
        String words = e.getMessage() == null ? e.toString() : e.getMessage();
        JOptionPane.showMessageDialog(null,
                new Object[] {"The calculator's native library could not be loaded:",
                              wrapped(words), " ", wrapped(whatToDo(LibraryPlatforms.carried()))},
                LOAD_FAILURE_TITLE, JOptionPane.ERROR_MESSAGE);
    }

    /** The text as HTML that wraps within a width fit for a dialog. */
    private static String wrapped(String text) {
        String escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
        return "<html><body style='width: 420px'>" + escaped + "</body></html>";
    }

    static boolean displayAvailable() {
        String display = System.getenv("DISPLAY");
        return !GraphicsEnvironment.isHeadless() && display != null && !display.isEmpty();
    }

    /** Falls back to the look and feel Swing starts with when the platform's cannot be loaded. */
    static void useSystemLookAndFeel() {
        try {
            UIManager.setLookAndFeel(UIManager.getSystemLookAndFeelClassName());
        } catch (ReflectiveOperationException | UnsupportedLookAndFeelException e) {
            System.err.println("ostrakon --gui: keeping the default look and feel: " + e.getMessage());
        }
    }

    /**
     * The calculator's window at its least size, centred, not yet shown; the
     * first operand takes the focus.
     */
    static JFrame createWindow(CalculatorModel model) {
        JFrame frame = new JFrame(TITLE);
        frame.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
        frame.setIconImages(AppIcon.images());
        final CalculatorPanel panel = new CalculatorPanel(model);
        frame.setContentPane(panel);
        frame.getRootPane().setDefaultButton(panel.computeButton());
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent e) {
                panel.firstOperand().requestFocusInWindow();
            }
        });
        frame.pack();
        panel.fitWindow();
        frame.setLocationRelativeTo(null);
        return frame;
    }

    private interface EdtTask {
        int run();
    }

    private static int onEdt(EdtTask task) throws InterruptedException, InvocationTargetException {
        int[] status = new int[1];
        SwingUtilities.invokeAndWait(() -> status[0] = task.run());
        return status[0];
    }
}
