package ostrakon.gui;

import java.awt.BorderLayout;
import java.awt.Font;
import java.awt.GridBagConstraints;
import java.awt.GridBagLayout;
import java.awt.Insets;
import java.awt.event.KeyEvent;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.JToggleButton;
import javax.swing.UIManager;

/** The request and response documents of the last calculation, folded away until asked for. */
final class DocumentsView extends JPanel {
    private static final long serialVersionUID = 1L;
    private static final String FOLDED = "\u25b8 Request and response documents";
    private static final String UNFOLDED = "\u25be Request and response documents";
    private static final String NOT_SENT = "(not sent: an operand is empty or not a number)";

    private final JToggleButton toggle = new JToggleButton(FOLDED);
    private final JTextArea request = documentArea("request", 3, true);
    private final JTextArea response = documentArea("response", 7, false);
    private final JPanel documents = new JPanel(new GridBagLayout());
    private final transient Runnable onFold;

    /** @param onFold runs after the documents have been folded or unfolded */
    DocumentsView(Runnable onFold) {
        super(new BorderLayout(0, 6));
        this.onFold = onFold;
        toggle.setName("documentsToggle");
        toggle.setMnemonic(KeyEvent.VK_D);
        toggle.setContentAreaFilled(false);
        toggle.setBorderPainted(false);
        toggle.setFocusPainted(true);
        toggle.setHorizontalAlignment(JToggleButton.LEFT);
        toggle.setMargin(new Insets(2, 0, 2, 0));
        toggle.addActionListener(e -> setUnfolded(toggle.isSelected()));
        addDocument(0, "Request (as sent)", request);
        addDocument(2, "Response (one field a line)", response);
        documents.setVisible(false);
        add(toggle, BorderLayout.NORTH);
        add(documents, BorderLayout.CENTER);
    }

    void setUnfolded(boolean unfolded) {
        toggle.setSelected(unfolded);
        toggle.setText(unfolded ? UNFOLDED : FOLDED);
        documents.setVisible(unfolded);
        onFold.run();
    }

    boolean unfolded() {
        return toggle.isSelected();
    }

    void show(Calculation calculation) {
        request.setText(calculation.request() == null ? NOT_SENT : calculation.request());
        response.setText(calculation.computed() ? calculation.responseForReading() : "");
        request.setCaretPosition(0);
        response.setCaretPosition(0);
    }

    private void addDocument(int row, String title, JTextArea area) {
        GridBagConstraints c = new GridBagConstraints();
        c.gridx = 0;
        c.gridy = row;
        c.anchor = GridBagConstraints.WEST;
        c.insets = new Insets(row == 0 ? 0 : 8, 0, 2, 0);
        documents.add(new JLabel(title), c);
        c.gridy = row + 1;
        c.fill = GridBagConstraints.BOTH;
        c.weightx = 1;
        c.weighty = 1;
        c.insets = new Insets(0, 0, 0, 0);
        documents.add(new JScrollPane(area), c);
    }

    private static JTextArea documentArea(String name, int rows, boolean wrap) {
        JTextArea area = new JTextArea(rows, 60);
        area.setName(name);
        area.setEditable(false);
        area.setLineWrap(wrap);
        Font base = UIManager.getFont("TextArea.font");
        area.setFont(new Font(Font.MONOSPACED, Font.PLAIN, base == null ? 12 : base.getSize()));
        return area;
    }
}
