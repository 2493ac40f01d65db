package ostrakon.gui;

import static ostrakon.gui.SwingTesting.await;
import static ostrakon.gui.SwingTesting.awaitIdle;
import static ostrakon.gui.SwingTesting.onEdt;
import static ostrakon.gui.SwingTesting.post;
import static ostrakon.gui.SwingTesting.press;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Component;
import java.awt.Container;
import java.awt.Dimension;
import java.awt.KeyboardFocusManager;
import java.awt.Rectangle;
import java.awt.Toolkit;
import java.awt.datatransfer.DataFlavor;
import java.awt.event.KeyEvent;
import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import javax.swing.AbstractButton;
import javax.swing.JComboBox;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JList;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;
import javax.swing.text.JTextComponent;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import ostrakon.Reckoner;
import ostrakon.gui.StatusIcon.Kind;

/**
 * The desktop calculator's window through the real library, on a virtual
 * display: keys are posted to the event queue as the keyboard would deliver
 * them, and every check waits for the worker's calculation to be shown.
 */
class CalculatorWindowTest {
    /** The controls a person uses, each of which must be visible whole at every size. */
    private static final List<String> CONTROLS = List.of("operand1", "operation", "operand2", "compute",
            "expression", "result", "message", "history", "copyHistory", "documentsToggle");

    private final BlockingQueue<Calculation> shown = new LinkedBlockingQueue<>();
    private JFrame frame;

    private void open(CalculatorModel.Host host) throws Exception {
        frame = onEdt(() -> {
            ReckonerGui.useSystemLookAndFeel();
            JFrame window = ReckonerGui.createWindow(new CalculatorModel(host));
            window.getContentPane().addPropertyChangeListener(CalculatorPanel.CALCULATION_PROPERTY,
                    event -> shown.add((Calculation) event.getNewValue()));
            window.setVisible(true);
            return window;
        });
        awaitFocus(find("operand1", JTextField.class));
    }

    private void open() throws Exception {
        open(new Reckoner()::compute);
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
        open();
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
        open();
        calculate("99999999999", "*", "7.9", "operand2");
        assertAll(
                () -> assertEquals("2147483647 * 7 =", text("expression")),
                () -> assertEquals("15032385529", text("result")),
                () -> assertEquals("read as 2147483647: beyond the 32-bit range", text("operand1Hint")),
                () -> assertEquals("read as 7: the fraction is cut", text("operand2Hint")),
                () -> assertEquals("99999999999", text("operand1")));
    }

    /** Neither is sent; the history keeps only what was computed. */
    @ParameterizedTest
    @CsvSource({
        "12, abc, Not a number, The second operand is not a number: nothing was computed, '', not a number",
        "12, '', Empty, The second operand is empty: nothing was computed, '', empty",
        "'', ' ', Empty, Both operands are empty: nothing was computed, empty, empty",
        "x, '', Not a number, The first operand is not a number and the second empty: nothing was computed,"
                + " not a number, empty",
    })
    void refusedOperandsAreSaidSoAndNotComputed(String operand1, String operand2, String result, String message,
            String hint1, String hint2) throws Exception {
        open();
        calculate(operand1, "+", operand2, "operand2");
        assertAll(
                () -> assertEquals(result, text("result")),
                () -> assertEquals(message, text("message")),
                () -> assertEquals(Kind.ERROR, statusOf("message")),
                () -> assertEquals(hint1, text("operand1Hint")),
                () -> assertEquals(hint2, text("operand2Hint")),
                () -> assertEquals("", text("expression")),
                () -> assertEquals(0, onEdt(() -> find("history", JList.class).getModel().getSize())));
    }

    @Test
    void aFailureIsShownInPlaceOfAResult() throws Exception {
        open((operand1, operation, operand2) -> {
            throw new IllegalStateException("the library returned no response");
        });
        typeInto("operand1", "12");
        typeInto("operand2", "30");
        press(focus("operand2"), KeyEvent.VK_ENTER, 0);
        await(() -> "No answer".equals(find("result", JLabel.class).getText()), "the failure shown");
        assertAll(
                () -> assertEquals("The library's answer could not be read: the library returned no response",
                        text("message")),
                () -> assertEquals(Kind.ERROR, statusOf("message")),
                () -> assertTrue(onEdt(() -> find("compute", AbstractButton.class).isEnabled())));
    }

    @Test
    void copyIsEnabledWithAHistoryAndCopiesItNewestFirst() throws Exception {
        open();
        assertFalse(onEdt(() -> find("copyHistory", AbstractButton.class).isEnabled()), "Copy with no history");
        calculate("1", "+", "x", "operand2");
        assertFalse(onEdt(() -> find("copyHistory", AbstractButton.class).isEnabled()), "Copy with no history");
        calculateEach("2 + 3", "6 * 7");
        click("copyHistory");
        String copied = onEdt(() -> (String) Toolkit.getDefaultToolkit().getSystemClipboard()
                .getData(DataFlavor.stringFlavor));
        assertEquals("6 * 7 = 42\n2 + 3 = 5\n", copied);
    }

    /** Alt and the underlined letter reach every field and button. */
    @Test
    void mnemonicsReachEveryFieldAndButton() throws Exception {
        open();
        typeInto("operand1", "20");
        typeInto("operand2", "22");
        pressAlt(KeyEvent.VK_O);
        awaitFocus(find("operation", JComboBox.class));
        pressAlt(KeyEvent.VK_F);
        awaitFocus(find("operand1", JTextField.class));
        pressAlt(KeyEvent.VK_S);
        awaitFocus(find("operand2", JTextField.class));
        pressAlt(KeyEvent.VK_C);
        awaitCalculation();
        assertEquals("42", text("result"));
        pressAlt(KeyEvent.VK_H);
        awaitFocus(find("history", JList.class));
        pressAlt(KeyEvent.VK_D);
        await(() -> find("response", JTextArea.class).isShowing(), "the documents unfolded");
        pressAlt(KeyEvent.VK_P);
        await(() -> "20 + 22 = 42\n".equals(clipboard()), "the history copied");
    }

    /**
     * At its least size every control shows whole; made large, the form and
     * the answer keep their size at the top and the history takes the room.
     * The window cannot be made smaller than its least size.
     */
    @Test
    void layoutAtTheLeastAndALargeSize() throws Exception {
        open();
        calculate("-999999999", "*", "1000000001", "operand2");
        Dimension least = onEdt(() -> frame.getMinimumSize());
        resize(100, 100);
        assertEquals(least, onEdt(() -> frame.getSize()), "smaller than the least size");
        assertEveryControlWhole();
        Rectangle answerAtLeast = bounds("result");
        int historyAtLeast = bounds("history").height;

        resize(least.width + 600, least.height + 500);
        assertEveryControlWhole();
        Rectangle answerLarge = bounds("result");
        assertAll(
                () -> assertEquals(answerAtLeast.y, answerLarge.y, "the answer moved down"),
                () -> assertEquals(answerAtLeast.height, answerLarge.height, "the answer grew tall"),
                () -> assertTrue(bounds("history").height >= historyAtLeast + 500, "the history kept its height"));

        click("documentsToggle");
        resize(100, 100);
        assertEveryControlWhole();
        assertWhole("request");
        assertWhole("response");
        click("documentsToggle");
        assertEquals(least, onEdt(() -> frame.getSize()), "folded at its least, the window keeps the documents' room");
    }

    /** The longest lines a history holds show whole at the window's least size, with no sideways scrolling. */
    @Test
    void historyLinesAreWholeAtTheLeastSize() throws Exception {
        open();
        calculateEach("-2147483648 * -2147483648", "-999999999 * 1000000001", "-2147483648 - 2147483647");
        resize(100, 100);
        onEdt(() -> {
            @SuppressWarnings("unchecked")
            JList<String> list = find("history", JList.class);
            int room = ((JScrollPane) SwingUtilities.getAncestorOfClass(JScrollPane.class, list)).getViewport()
                    .getExtentSize().width;
            assertEquals(3, list.getModel().getSize());
            for (int i = 0; i < list.getModel().getSize(); i++) {
                String entry = list.getModel().getElementAt(i);
                int width = list.getCellRenderer().getListCellRendererComponent(list, entry, i, false, false)
                        .getPreferredSize().width;
                assertTrue(width <= room, entry + " needs " + width + " pixels, the history shows " + room);
            }
            return null;
        });
    }

    /** The history list shows where the focus is, with a selection or without one, with entries or none. */
    @ParameterizedTest
    @CsvSource({"0", "1"})
    void theHistoryShowsTheFocus(int calculations) throws Exception {
        open();
        for (int i = 0; i < calculations; i++) {
            calculate("12", "+", "30", "operand2");
        }
        focus("operand1");
        BufferedImage unfocused = picture("history");
        pressAlt(KeyEvent.VK_H);
        awaitFocus(find("history", JList.class));
        BufferedImage focused = picture("history");
        assertFalse(samePixels(unfocused, focused), "the history looks the same with the focus and without");
    }

    /** The named control, or its scroll pane, as painted now. */
    private BufferedImage picture(String name) throws Exception {
        awaitIdle();
        return onEdt(() -> {
            Component control = find(name, Component.class);
            Component scroll = SwingUtilities.getAncestorOfClass(JScrollPane.class, control);
            return painted(scroll != null ? scroll : control);
        });
    }

    /** The component as painted now, on the event thread. */
    private static BufferedImage painted(Component component) {
        BufferedImage image = new BufferedImage(component.getWidth(), component.getHeight(),
                BufferedImage.TYPE_INT_RGB);
        component.paint(image.getGraphics());
        return image;
    }

    private static boolean samePixels(BufferedImage a, BufferedImage b) {
        for (int y = 0; y < a.getHeight(); y++) {
            for (int x = 0; x < a.getWidth(); x++) {
                if (a.getRGB(x, y) != b.getRGB(x, y)) {
                    return false;
                }
            }
        }
        return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
    }

    /** The pictures in docs/: a result, an overflow, a refused value, the least size. */
    @Test
    void screenshots() throws Exception {
        open();
        calculateEach("1000000000 * 1000000000", "99999999999 * 7.9", "12 + 30");
        click("documentsToggle");
        resize(1000, 0);
        save("desktop-calculator.png");
        click("documentsToggle");
        calculate("1000000000", "*", "1000000000", "operand2");
        save("desktop-calculator-overflow.png");
        calculate("12", "*", "1,000", "operand2");
        save("desktop-calculator-not-a-number.png");
        calculate("-7", "*", "6", "operand2");
        resize(100, 100);
        save("desktop-calculator-least.png");
    }

    private void save(String name) throws Exception {
        Path folder = Path.of(System.getProperty("ostrakon.screenshots", "."));
        Files.createDirectories(folder);
        BufferedImage image = onEdt(() -> painted(frame.getContentPane()));
        assertTrue(ImageIO.write(image, "png", folder.resolve(name).toFile()));
    }

    private void assertEveryControlWhole() throws Exception {
        for (String name : CONTROLS) {
            assertWhole(name);
        }
    }

    /** Shown inside the window at no less than its preferred size; a list or text area by its scroll pane. */
    private void assertWhole(String name) throws Exception {
        onEdt(() -> {
            Component control = find(name, Component.class);
            JScrollPane scroll = (JScrollPane) SwingUtilities.getAncestorOfClass(JScrollPane.class, control);
            Component whole = scroll != null ? scroll : control;
            Container content = frame.getContentPane();
            Rectangle inContent = SwingUtilities.convertRectangle(whole.getParent(), whole.getBounds(), content);
            Dimension preferred = whole.getPreferredSize();
            assertAll(name,
                    () -> assertTrue(whole.isShowing(), "not showing"),
                    () -> assertTrue(new Rectangle(content.getSize()).contains(inContent),
                            inContent + " beyond " + content.getSize()),
                    () -> assertTrue(whole.getWidth() >= preferred.width && whole.getHeight() >= preferred.height,
                            whole.getSize() + " below " + preferred));
            return null;
        });
    }

    private Rectangle bounds(String name) throws Exception {
        return onEdt(() -> {
            Component control = find(name, Component.class);
            JScrollPane scroll = (JScrollPane) SwingUtilities.getAncestorOfClass(JScrollPane.class, control);
            Component whole = scroll != null ? scroll : control;
            return SwingUtilities.convertRectangle(whole.getParent(), whole.getBounds(), frame.getContentPane());
        });
    }

    private void resize(int width, int height) throws Exception {
        onEdt(() -> {
            frame.setSize(width, height);
            frame.validate();
            return null;
        });
        awaitIdle();
    }

    /** Types both operands into empty fields, chooses the operation and presses Enter in the named component. */
    private void calculate(String operand1, String operation, String operand2, String enterIn) throws Exception {
        typeInto("operand1", operand1);
        onEdt(() -> {
            find("operation", JComboBox.class).setSelectedItem(operation);
            return null;
        });
        typeInto("operand2", operand2);
        press(focus(enterIn), KeyEvent.VK_ENTER, 0);
        awaitCalculation();
    }

    /** Calculates each "operand1 operation operand2" in turn, Enter pressed in the second operand. */
    private void calculateEach(String... calculations) throws Exception {
        for (String calculation : calculations) {
            String[] words = calculation.split(" ");
            calculate(words[0], words[1], words[2], "operand2");
        }
    }

    private void awaitCalculation() throws Exception {
        Calculation calculation = shown.poll(SwingTesting.TIMEOUT_SECONDS, TimeUnit.SECONDS);
        assertNotNull(calculation, "no calculation shown within " + SwingTesting.TIMEOUT_SECONDS + " s");
        awaitIdle();
    }

    private void typeInto(String name, String text) throws Exception {
        JTextField field = (JTextField) focus(name);
        onEdt(() -> {
            field.selectAll();
            return null;
        });
        if (text.isEmpty()) {
            press(field, KeyEvent.VK_DELETE, 0);
        }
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

    /**
     * Alt and a key, each event to the focus owner of its moment: a label's
     * mnemonic takes the focus when pressed and hands it on when released.
     */
    private void pressAlt(int keyCode) throws Exception {
        long when = System.currentTimeMillis();
        post(new KeyEvent(focusOwner(), KeyEvent.KEY_PRESSED, when, KeyEvent.ALT_DOWN_MASK, keyCode,
                KeyEvent.CHAR_UNDEFINED));
        awaitIdle();
        post(new KeyEvent(focusOwner(), KeyEvent.KEY_RELEASED, when, KeyEvent.ALT_DOWN_MASK, keyCode,
                KeyEvent.CHAR_UNDEFINED));
        awaitIdle();
    }

    private static Component focusOwner() throws Exception {
        return onEdt(() -> KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner());
    }

    private void click(String name) throws Exception {
        onEdt(() -> {
            find(name, AbstractButton.class).doClick();
            return null;
        });
        awaitIdle();
    }

    private static String clipboard() {
        try {
            return (String) Toolkit.getDefaultToolkit().getSystemClipboard().getData(DataFlavor.stringFlavor);
        } catch (Exception e) {
            return null;
        }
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
        return onEdt(() -> (Kind) find(name, JComponent.class).getClientProperty(Kind.class));
    }

    private void awaitFocus(Component component) throws Exception {
        await(() -> KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner() == component,
                "focus on " + component.getName());
    }

    private <T extends Component> T find(String name, Class<T> type) {
        return SwingTesting.find(frame.getContentPane(), name, type);
    }
}
