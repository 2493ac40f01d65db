package ostrakon.gui;

import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Component;
import java.awt.Container;
import java.awt.EventQueue;
import java.awt.Toolkit;
import java.awt.event.KeyEvent;
import java.util.concurrent.Callable;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.BooleanSupplier;

/** Work on the event thread, waiting, and finding components by name, for the window's tests. */
final class SwingTesting {
    static final long TIMEOUT_SECONDS = 30;

    private SwingTesting() {}

    static <T> T onEdt(Callable<T> task) throws Exception {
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

    /** Waits until the events posted so far have been handled. */
    static void awaitIdle() throws Exception {
        onEdt(() -> null);
    }

    /** Waits for the condition, checked on the event thread. */
    static void await(BooleanSupplier condition, String what) throws Exception {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(TIMEOUT_SECONDS);
        while (!onEdt(condition::getAsBoolean)) {
            assertTrue(System.nanoTime() < deadline, "timed out waiting for " + what);
            Thread.sleep(5);
        }
    }

    /** A key pressed and released as the keyboard would deliver it to the component. */
    static void press(Component target, int keyCode, int modifiers) {
        long when = System.currentTimeMillis();
        post(new KeyEvent(target, KeyEvent.KEY_PRESSED, when, modifiers, keyCode, KeyEvent.CHAR_UNDEFINED));
        post(new KeyEvent(target, KeyEvent.KEY_RELEASED, when, modifiers, keyCode, KeyEvent.CHAR_UNDEFINED));
    }

    static void post(KeyEvent event) {
        Toolkit.getDefaultToolkit().getSystemEventQueue().postEvent(event);
    }

    static <T extends Component> T find(Component root, String name, Class<T> type) {
        T found = findOrNull(root, name, type);
        assertNotNull(found, "no component named " + name);
        return found;
    }

    /** The first component of the type under the root, in depth-first order, or null. */
    static <T extends Component> T findOrNull(Component root, String name, Class<T> type) {
        if ((name == null || name.equals(root.getName())) && type.isInstance(root)) {
            return type.cast(root);
        }
        if (root instanceof Container) {
            for (Component child : ((Container) root).getComponents()) {
                T found = findOrNull(child, name, type);
                if (found != null) {
                    return found;
                }
            }
        }
        return null;
    }
}
