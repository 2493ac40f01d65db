package ostrakon.gui;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.Insets;
import java.awt.Font;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import java.awt.event.FocusEvent;
import java.awt.event.FocusListener;
import java.awt.event.KeyEvent;
import javax.swing.BorderFactory;
import javax.swing.DefaultListModel;
import javax.swing.JButton;
import javax.swing.JLabel;
import javax.swing.JList;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.ListSelectionModel;
import javax.swing.UIManager;
import javax.swing.border.Border;

/**
 * The last calculations, newest first. Entries can be selected and copied
 * with the platform's copy key, or all copied at once with the button.
 */
final class HistoryView extends JPanel {
    private static final long serialVersionUID = 1L;
    static final int CAPACITY = 10;
    private static final int VISIBLE_ROWS = 6;
    /**
     * The widest lines a history can hold: the operands are 32-bit, a result
     * is below 10^18 in magnitude, else it is an overflow.
     */
    private static final String[] WIDEST_ENTRIES = {
        "-2147483648 * -2147483648 = -999999999999999999", "-2147483648 * -2147483648: Numeric overflow occurred",
    };

    private final History history = new History(CAPACITY);
    private final DefaultListModel<String> entries = new DefaultListModel<>();
    private final JButton copy = new JButton("Copy");

    HistoryView() {
        super(new BorderLayout(0, 4));
        JList<String> list = new JList<>(entries);
        list.setName("history");
        list.setSelectionMode(ListSelectionModel.MULTIPLE_INTERVAL_SELECTION);
        list.setVisibleRowCount(VISIBLE_ROWS);
        list.setFont(list.getFont().deriveFont(Font.PLAIN));
        copy.setName("copyHistory");
        copy.setMnemonic(KeyEvent.VK_P);
        copy.setToolTipText("Copy the whole history to the clipboard");
        copy.setEnabled(false);
        copy.addActionListener(e -> Toolkit.getDefaultToolkit().getSystemClipboard()
                .setContents(new StringSelection(history.text()), null));
        JLabel title = new JLabel("History");
        title.setDisplayedMnemonic(KeyEvent.VK_H);
        title.setLabelFor(list);
        title.setBorder(BorderFactory.createEmptyBorder(0, 0, 2, 0));
        JPanel buttons = new JPanel(new FlowLayout(FlowLayout.RIGHT, 0, 0));
        buttons.add(copy);
        add(title, BorderLayout.NORTH);
        add(scrolled(list), BorderLayout.CENTER);
        add(buttons, BorderLayout.SOUTH);
    }

    /**
     * The list in a scroll pane of a steady size, as wide as the widest entry,
     * so that every line shows whole at the window's least size. The pane's
     * border shows where the focus is, which a list without a selection
     * would not.
     */
    private static JScrollPane scrolled(JList<String> list) {
        JScrollPane scroll = new JScrollPane(list);
        Dimension size = new Dimension();
        for (String entry : WIDEST_ENTRIES) {
            list.setPrototypeCellValue(entry);
            Dimension fits = list.getPreferredScrollableViewportSize();
            size.setSize(Math.max(size.width, fits.width), Math.max(size.height, fits.height));
        }
        list.setPrototypeCellValue(null);
        list.setFixedCellWidth(-1);
        list.setFixedCellHeight(-1);
        Insets insets = scroll.getInsets();
        scroll.setPreferredSize(new Dimension(size.width + insets.left + insets.right,
                size.height + insets.top + insets.bottom));
        showFocus(list, scroll);
        return scroll;
    }

    /** The pane's border in the focus colour, as thick as the one it replaces, while the list has the focus. */
    private static void showFocus(JList<String> list, JScrollPane scroll) {
        Border unfocused = scroll.getBorder();
        Insets thickness = scroll.getInsets();
        Color color = UIManager.getColor("Focus.color") != null ? UIManager.getColor("Focus.color")
                : list.getSelectionBackground();
        Border focused = BorderFactory.createMatteBorder(thickness.top, thickness.left, thickness.bottom,
                thickness.right, color);
        list.addFocusListener(new FocusListener() {
            @Override
            public void focusGained(FocusEvent e) {
                scroll.setBorder(focused);
            }

            @Override
            public void focusLost(FocusEvent e) {
                scroll.setBorder(unfocused);
            }
        });
    }

    void add(Calculation calculation) {
        history.add(calculation);
        entries.clear();
        for (String entry : history.entries()) {
            entries.addElement(entry);
        }
        copy.setEnabled(!entries.isEmpty());
    }
}
