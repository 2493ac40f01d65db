package ostrakon;

import java.awt.AWTError;
import java.awt.GraphicsEnvironment;
import java.awt.HeadlessException;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.lang.reflect.InvocationTargetException;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;
import javax.swing.UIManager;
import javax.swing.UnsupportedLookAndFeelException;

/** The desktop calculator on {@link Reckoner}; needs a display. */
public final class ReckonerGui {
    static final String TITLE = "Ostrakon calculator";

    private ReckonerGui() {}

    /**
     * Opens the calculator's window; without a display, says so on standard
     * error and exits with status 1.
     *
     * @param args none
     * @throws InterruptedException when interrupted while the window is made
     */
    public static void main(String[] args) throws InterruptedException {
        if (args.length != 0) {
            System.err.println("usage: ostrakon --gui");
            System.exit(2);
        }
        if (!displayAvailable()) {
            System.err.println("ostrakon --gui: no display available (DISPLAY is not set or the JVM is headless)");
            System.exit(1);
        }
        final CalculatorModel model = new CalculatorModel(new Reckoner()::reckonerXmlInterface);
        try {
            SwingUtilities.invokeAndWait(() -> {
                useSystemLookAndFeel();
                createWindow(model).setVisible(true);
            });
        } catch (AWTError | HeadlessException e) {
            exitWithoutWindow(e);
        } catch (InvocationTargetException e) {
            if (!(e.getCause() instanceof AWTError || e.getCause() instanceof HeadlessException)) {
                throw new IllegalStateException(e.getCause());
            }
            exitWithoutWindow(e.getCause());
        }
    }

    /** A display that is named but cannot be reached, or a JVM without its X11 part. */
    private static void exitWithoutWindow(Throwable e) {
        System.err.println("ostrakon --gui: cannot open a window: " + e.getMessage());
        System.exit(1);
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

    /** The calculator's window, laid out and centred, not yet shown; the first operand takes the focus. */
    static JFrame createWindow(CalculatorModel model) {
        JFrame frame = new JFrame(TITLE);
        frame.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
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
        frame.setLocationRelativeTo(null);
        return frame;
    }
}
