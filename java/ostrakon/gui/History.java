package ostrakon.gui;

import java.util.ArrayList;
import java.util.LinkedList;
import java.util.List;

/** The last few calculations, newest first. */
final class History {
    private final int capacity;
    private final LinkedList<String> entries = new LinkedList<>();

    public History(int capacity) {
        this.capacity = capacity;
    }

    /** Keeps the calculations that reached the library; one not sent is not a calculation. */
    public void add(Calculation calculation) {
        if (!calculation.computed()) {
            return;
        }
        entries.addFirst(calculation.summary());
        if (entries.size() > capacity) {
            entries.removeLast();
        }
    }

    public List<String> entries() {
        return new ArrayList<>(entries);
    }

    /** The entries one a line, for the clipboard. */
    public String text() {
        StringBuilder text = new StringBuilder();
        for (String entry : entries) {
            text.append(entry).append('\n');
        }
        return text.toString();
    }
}
