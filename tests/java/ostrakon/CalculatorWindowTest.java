package ostrakon;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Component;
import java.awt.Container;
import java.awt.EventQueue;
import java.awt.KeyboardFocusManager;
import java.awt.Toolkit;
import java.awt.datatransfer.DataFlavor;
import java.awt.datatransfer.StringSelection;
import java.awt.event.KeyEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Path;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.Callable;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.BooleanSupplier;
import javax.imageio.ImageIO;
import javax.swing.AbstractButton;
import javax.swing.JComboBox;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JList;
import javax.swing.JTextArea;
import javax.swing.JTextField;
import javax.swing.text.JTextComponent;
import ostrakon.StatusIcon.Kind;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The desktop calculator's window through the real library, on a virtual
 * display: keys are posted to the event queue as the keyboard would deliver
 * them, and every check waits for the worker's calculation to be shown.
 */
class CalculatorWindowTest {
    private static final long TIMEOUT_SECONDS = 30;

    private final BlockingQueue<Calculation> shown = new LinkedBlockingQueue<>();
    private JFrame frame;

    @BeforeEach
    void openWindow() throws Exception {
        frame = onEdt(() -> {
            ReckonerGui.useSystemLookAndFeel();
            JFrame window = ReckonerGui.createWindow(new CalculatorModel(new Reckoner()::reckonerXmlInterface));
            window.getContentPane().addPropertyChangeListener(CalculatorPanel.CALCULATION_PROPERTY,
                    event -> shown.add((Calculation) event.getNewValue()));
            window.setVisible(true);
            return window;
        });
        awaitFocus(find("operand1", JTextField.class));
    }

    @AfterEach
    void closeWindow() throws Exception {
        onEdt(() -> {
            frame.dispose();
            return null;
        });
    }

    /** Enter computes wherever the focus is: in either operand or on the operation. */
    @ParameterizedTest
    @CsvSource({
        "12, +, 30, operand1, 12 + 30 =, 42, Completed successfully, SUCCESS",
        "-7, *, 6, operation, -7 * 6 =, -42, Completed successfully, SUCCESS",
        "1000000000, *, 1000000000, operand2, 1000000000 * 1000000000 =, Overflow, Numeric overflow occurred, WARNING",
        "-999999999, *, 1000000001, operand2, -999999999 * 1000000001 =, -999999999999999999, Completed successfully,"
                + " SUCCESS",
    })
    void enterComputes(String operand1, String operation, String operand2, String enterIn, String expression,
            String result, String message, Kind kind) throws Exception {
        calculate(operand1, operation, operand2, enterIn);
        assertAll(
                () -> assertEquals(expression, text("expression")),
                () -> assertEquals(result, text("result")),
                () -> assertEquals(message, text("message")),
                () -> assertEquals(kind, statusOf("message")),
                () -> assertEquals("", text("operand1Hint")),
                () -> assertEquals("", text("operand2Hint")),
                () -> assertTrue(onEdt(() -> fitsInItsPlace(find("result", JLabel.class))), "result cut short"));
    }

    @Test
    void clampedAndCutOperandsAreShownAsRead() throws Exception {
        calculate("99999999999", "*", "7.9", "operand2");
        assertAll(
                () -> assertEquals("2147483647 * 7 =", text("expression")),
                () -> assertEquals("15032385529", text("result")),
                () -> assertEquals("read as 2147483647: beyond the 32-bit range", text("operand1Hint")),
                () -> assertEquals("read as 7: the fraction is cut", text("operand2Hint")),
                () -> assertEquals("99999999999", text("operand1")));
    }

    @Test
    void notANumberIsSaidSoAndNotComputed() throws Exception {
        calculate("12", "+", "abc", "operand2");
        assertAll(
                () -> assertEquals("Not a number", text("result")),
                () -> assertEquals("The second operand is not a number: nothing was computed", text("message")),
                () -> assertEquals(Kind.ERROR, statusOf("message")),
                () -> assertEquals("not a number", text("operand2Hint")),
                () -> assertEquals("", text("expression")),
                () -> assertEquals(0, onEdt(() -> find("history", JList.class).getModel().getSize())));
    }

    /** An operand padded past the size the library takes makes a request that it rejects. */
    @Test
    void aRejectedRequestIsSaidSo() throws Exception {
        onEdt(() -> {
            Toolkit.getDefaultToolkit().getSystemClipboard().setContents(new StringSelection(" ".repeat(40_000)), null);
            return null;
        });
        typeInto("operand1", "5");
        press(focus("operand1"), KeyEvent.VK_V, KeyEvent.CHAR_UNDEFINED, KeyEvent.CTRL_DOWN_MASK);
        typeInto("operand2", "1");
        press(focus("operand1"), KeyEvent.VK_ENTER, KeyEvent.CHAR_UNDEFINED, 0);
        awaitCalculation();
        assertAll(
                () -> assertEquals("Rejected", text("result")),
                () -> assertEquals("The library rejected the request", text("message")),
                () -> assertEquals(Kind.ERROR, statusOf("message")),
                () -> assertEquals("<RECKONER-INTERFACE>", text("response")),
                () -> assertEquals("5 + 1: rejected by the library", historyEntry(0)));
    }

    @Test
    void historyIsNewestFirstAndCopies() throws Exception {
        calculate("2", "+", "3", "operand2");
        calculate("6", "*", "7", "operand2");
        click("copyHistory");
        String copied = onEdt(() -> (String) Toolkit.getDefaultToolkit().getSystemClipboard()
                .getData(DataFlavor.stringFlavor));
        assertEquals("6 * 7 = 42\n2 + 3 = 5\n", copied);
    }

    /** The picture in the README: a clamped and a cut operand, the documents unfolded, a short history. */
    @Test
    void screenshot() throws Exception {
        calculate("1000000000", "*", "1000000000", "operand2");
        calculate("12", "+", "30", "operand2");
        calculate("99999999999", "*", "7.9", "operand2");
        click("documentsToggle");
        assertTrue(onEdt(() -> find("response", JTextArea.class).isShowing()));
        Path file = Path.of(System.getProperty("ostrakon.screenshot", "desktop-calculator.png"));
        BufferedImage image = onEdt(() -> {
            Container content = frame.getContentPane();
            BufferedImage picture = new BufferedImage(content.getWidth(), content.getHeight(),
                    BufferedImage.TYPE_INT_RGB);
            content.paint(picture.getGraphics());
            return picture;
        });
        assertTrue(ImageIO.write(image, "png", file.toFile()));
        assertTrue(new File(file.toString()).length() > 0);
    }

    /** Types both operands into empty fields, chooses the operation and presses Enter in the named component. */
    private void calculate(String operand1, String operation, String operand2, String enterIn) throws Exception {
        typeInto("operand1", operand1);
        onEdt(() -> {
            find("operation", JComboBox.class).setSelectedItem(operation);
            return null;
        });
        typeInto("operand2", operand2);
        press(focus(enterIn), KeyEvent.VK_ENTER, KeyEvent.CHAR_UNDEFINED, 0);
        awaitCalculation();
    }

    private void awaitCalculation() throws Exception {
        Calculation calculation = shown.poll(TIMEOUT_SECONDS, TimeUnit.SECONDS);
        assertNotNull(calculation, "no calculation shown within " + TIMEOUT_SECONDS + " s");
        awaitIdle();
    }

    private void typeInto(String name, String text) throws Exception {
        JTextField field = (JTextField) focus(name);
        onEdt(() -> {
            field.selectAll();
            return null;
        });
        for (char c : text.toCharArray()) {
            post(new KeyEvent(field, KeyEvent.KEY_TYPED, System.currentTimeMillis(), 0, KeyEvent.VK_UNDEFINED, c));
        }
        awaitIdle();
        assertEquals(text, text(name));
    }

    private Component focus(String name) throws Exception {
        Component component = find(name, Component.class);
        onEdt(component::requestFocusInWindow);
        awaitFocus(component);
        return component;
    }

    private void press(Component target, int keyCode, char keyChar, int modifiers) {
        long when = System.currentTimeMillis();
        post(new KeyEvent(target, KeyEvent.KEY_PRESSED, when, modifiers, keyCode, keyChar));
        post(new KeyEvent(target, KeyEvent.KEY_RELEASED, when, modifiers, keyCode, keyChar));
    }

    private void click(String name) throws Exception {
        onEdt(() -> {
            find(name, AbstractButton.class).doClick();
            return null;
        });
        awaitIdle();
    }

    private static void post(KeyEvent event) {
        Toolkit.getDefaultToolkit().getSystemEventQueue().postEvent(event);
    }

    private static boolean fitsInItsPlace(JLabel label) {
        return label.getWidth() >= label.getFontMetrics(label.getFont()).stringWidth(label.getText())
                + label.getInsets().left + label.getInsets().right;
    }

    private String text(String name) throws Exception {
        return onEdt(() -> {
            Component component = find(name, Component.class);
            if (component instanceof JLabel) {
                return ((JLabel) component).getText();
            }
            return ((JTextComponent) component).getText();
        });
    }

    private Kind statusOf(String name) throws Exception {
        return onEdt(() -> (Kind) find(name, JLabel.class).getClientProperty(Kind.class));
    }

    private String historyEntry(int index) throws Exception {
        return onEdt(() -> (String) find("history", JList.class).getModel().getElementAt(index));
    }

    private void awaitFocus(Component component) throws Exception {
        await(() -> KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner() == component,
                "focus on " + component.getName());
    }

    /** Waits until the events posted so far have been handled. */
    private static void awaitIdle() throws Exception {
        onEdt(() -> null);
    }

    private static void await(BooleanSupplier condition, String what) throws Exception {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(TIMEOUT_SECONDS);
        while (!onEdt(condition::getAsBoolean)) {
            assertTrue(System.nanoTime() < deadline, "timed out waiting for " + what);
            Thread.onSpinWait();
        }
    }

    private <T extends Component> T find(String name, Class<T> type) {
        T found = find(frame.getContentPane(), name, type);
        assertNotNull(found, "no component named " + name);
        return found;
    }

    private static <T extends Component> T find(Component root, String name, Class<T> type) {
        if (name.equals(root.getName()) && type.isInstance(root)) {
            return type.cast(root);
        }
        if (root instanceof Container) {
            for (Component child : ((Container) root).getComponents()) {
                T found = find(child, name, type);
                if (found != null) {
                    return found;
                }
            }
        }
        return null;
    }

    private static <T> T onEdt(Callable<T> task) throws Exception {
        AtomicReference<T> result = new AtomicReference<>();
        AtomicReference<Exception> failure = new AtomicReference<>();
        EventQueue.invokeAndWait(() -> {
            try {
                result.set(task.call());
            } catch (Exception e) {
                failure.set(e);
            }
        });
        if (failure.get() != null) {
            throw failure.get();
        }
        return result.get();
    }
}
