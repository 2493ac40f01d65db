package ostrakon.gui;

import static ostrakon.gui.SwingTesting.await;
import static ostrakon.gui.SwingTesting.onEdt;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Frame;
import java.awt.Window;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.function.Supplier;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.swing.JButton;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JOptionPane;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import ostrakon.LibraryPlatforms;
import ostrakon.Reckoner;

/** The desktop calculator's start: its arguments, and a library that cannot load. */
class ReckonerGuiTest {
    private final ByteArrayOutputStream out = new ByteArrayOutputStream();
    private final ByteArrayOutputStream err = new ByteArrayOutputStream();

    @AfterEach
    void closeWindows() throws Exception {
        onEdt(() -> {
            for (Window window : Window.getWindows()) {
                window.dispose();
            }
            return null;
        });
    }

    /** The loader's words and what to do in a dialog; closing it ends with status 1. */
    @Test
    void aLibraryThatCannotLoadIsSaidInADialog() throws Exception {
        String words = "no ostrakon library could be loaded for Linux/amd64: the jar holds no library";
        CompletableFuture<Integer> status = start(new String[0], () -> {
            throw new UnsatisfiedLinkError(words);
        });
        await(() -> dialog() != null, "the dialog");
        String said = onEdt(() -> Stream.of(dialog()).flatMap(d -> labels(d)).collect(Collectors.joining("\n")));
        assertAll(
                () -> assertTrue(said.contains(words), said),
                () -> assertTrue(said.contains("Install the calculator's package again"), said),
                () -> assertTrue(said.contains(ReckonerGui.whatToDo(LibraryPlatforms.carried())), said),
                () -> assertTrue(said.contains("-Dostrakon.library="), said),
                () -> assertEquals(JOptionPane.ERROR_MESSAGE,
                        onEdt(() -> SwingTesting.find(dialog(), null, JOptionPane.class).getMessageType())));
        onEdt(() -> {
            SwingTesting.find(dialog(), null, JButton.class).doClick();
            return null;
        });
        assertEquals(1, status.get(SwingTesting.TIMEOUT_SECONDS, TimeUnit.SECONDS));
        assertTrue(err().contains(words), err());
        assertEquals(0, onEdt(() -> Stream.of(Frame.getFrames()).filter(Window::isShowing).count()), "a window opened");
    }

    /** The advice names the platforms the jar carries, and no other. */
    @Test
    void theAdviceNamesThePlatformsOfTheJarInHand() {
        assertAll(
                () -> assertTrue(ReckonerGui.whatToDo(List.of("linux-x86_64")).startsWith(
                        "This jar carries the library for linux-x86_64. "), ReckonerGui.whatToDo(List.of())),
                () -> assertTrue(ReckonerGui.whatToDo(List.of("linux-x86_64", "windows-x86")).startsWith(
                        "This jar carries the library for linux-x86_64, windows-x86. ")),
                () -> assertTrue(ReckonerGui.whatToDo(List.of()).startsWith(
                        "This jar carries the library for no platform. ")));
        // The jar the tests run on carries at least this platform's library.
        assertTrue(LibraryPlatforms.carried().contains("linux-x86_64"), LibraryPlatforms.carried().toString());
    }

    /** Three arguments fill the form and compute; the answer shown is written to standard output. */
    @Test
    void argumentsAreComputedAtOnceAndTheAnswerWritten() throws Exception {
        assertEquals(0, start(new String[] {"12", "*", "30"}, Reckoner::new).get(30, TimeUnit.SECONDS));
        await(() -> out().equals("12 * 30 = 360\n"), "the answer on standard output, not " + out());
        Frame window = onEdt(() -> Stream.of(Frame.getFrames()).filter(Window::isShowing).findFirst().orElse(null));
        assertNotNull(window);
        assertEquals("360", onEdt(() -> SwingTesting.find(window, "result", JLabel.class).getText()));
        assertEquals(ReckonerGui.TITLE, window.getTitle());
        assertTrue(window.getIconImages().size() > 1, "no icon of its own");
    }

    @ParameterizedTest
    @ValueSource(strings = {"12", "12 +", "12 / 30", "12 x 30", "1 + 2 3"})
    void otherArgumentsAreAUsageError(String arguments) throws Exception {
        assertEquals(2, start(arguments.split(" "), Reckoner::new).get(30, TimeUnit.SECONDS));
        assertEquals(ReckonerGui.USAGE + "\n", err());
        assertEquals("", out());
    }

    private CompletableFuture<Integer> start(String[] args, Supplier<Reckoner> reckoner) {
        PrintStream outStream = new PrintStream(out, true, StandardCharsets.UTF_8);
        PrintStream errStream = new PrintStream(err, true, StandardCharsets.UTF_8);
        return CompletableFuture.supplyAsync(() -> {
            try {
                return ReckonerGui.open(args, reckoner, outStream, errStream);
            } catch (InterruptedException e) {
                throw new IllegalStateException(e);
            }
        });
    }

    private static JDialog dialog() {
        for (Window window : Window.getWindows()) {
            if (window instanceof JDialog && window.isShowing()
                    && ReckonerGui.LOAD_FAILURE_TITLE.equals(((JDialog) window).getTitle())) {
                return (JDialog) window;
            }
        }
        return null;
    }

    private static Stream<String> labels(java.awt.Container root) {
        return Stream.of(root.getComponents()).flatMap(c -> {
            Stream<String> own = c instanceof JLabel ? Stream.of(((JLabel) c).getText()) : Stream.empty();
            return c instanceof java.awt.Container ? Stream.concat(own, labels((java.awt.Container) c)) : own;
        });
    }

    private String out() {
        return out.toString(StandardCharsets.UTF_8);
    }

    private String err() {
        return err.toString(StandardCharsets.UTF_8);
    }
}
