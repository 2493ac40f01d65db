package ostrakon.gui;

import java.util.concurrent.Callable;

/**
 * The thread that opens the calculator's window. The JVM names a window's
 * class on X11 after the class at the bottom of the stack that first touches
 * the toolkit; from this thread that class is this one, whichever class the
 * program was started with, and the class is ostrakon-gui-CalculatorThread,
 * the desktop entry's StartupWMClass.
 */
final class CalculatorThread extends Thread {
    private final Callable<Integer> opening;
    /** The exit status of a failure once said, or 0 when the window is open. */
    volatile int status;

    CalculatorThread(Callable<Integer> opening) {
        super("ostrakon-calculator");
        this.opening = opening;
    }

    @Override
    public void run() {
        try {
            status = opening.call();
        } catch (Exception e) {
            throw new IllegalStateException(e);
        }
    }
}
