package ostrakon;

import java.awt.BorderLayout;
import java.awt.FlowLayout;
import java.awt.Font;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import javax.swing.BorderFactory;
import javax.swing.DefaultListModel;
import javax.swing.JButton;
import javax.swing.JLabel;
import javax.swing.JList;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.ListSelectionModel;

/**
 * The last calculations, newest first. Entries can be selected and copied
 * with the platform's copy key, or all copied at once with the button.
 */
final class HistoryView extends JPanel {
    private static final long serialVersionUID = 1L;
    static final int CAPACITY = 10;

    private final History history = new History(CAPACITY);
    private final DefaultListModel<String> entries = new DefaultListModel<>();

    HistoryView() {
        super(new BorderLayout(0, 4));
        JList<String> list = new JList<>(entries);
        list.setName("history");
        list.setSelectionMode(ListSelectionModel.MULTIPLE_INTERVAL_SELECTION);
        list.setVisibleRowCount(CAPACITY);
        list.setFont(list.getFont().deriveFont(Font.PLAIN));
        list.setPrototypeCellValue("-2147483648 * -2147483648 = 0 (" + Calculation.OVERFLOW_MESSAGE + ")");
        JButton copy = new JButton("Copy");
        copy.setName("copyHistory");
        copy.setToolTipText("Copy the whole history to the clipboard");
        copy.addActionListener(e -> Toolkit.getDefaultToolkit().getSystemClipboard()
                .setContents(new StringSelection(history.text()), null));
        JLabel title = new JLabel("History");
        title.setBorder(BorderFactory.createEmptyBorder(0, 0, 2, 0));
        JPanel buttons = new JPanel(new FlowLayout(FlowLayout.RIGHT, 0, 0));
        buttons.add(copy);
        add(title, BorderLayout.NORTH);
        add(new JScrollPane(list), BorderLayout.CENTER);
        add(buttons, BorderLayout.SOUTH);
    }

    void add(Calculation calculation) {
        history.add(calculation);
        entries.clear();
        for (String entry : history.entries()) {
            entries.addElement(entry);
        }
    }
}
