package ostrakon.gui;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.GridBagConstraints;
import java.awt.GridBagLayout;
import java.awt.Insets;
import java.awt.Window;
import java.awt.event.KeyEvent;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutionException;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JComboBox;
import javax.swing.JComponent;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;
import javax.swing.SwingWorker;
import javax.swing.UIManager;
import ostrakon.input.OperandText;

/**
 * The desktop calculator's window content. Each calculation runs on a
 * worker thread; when it has been shown, the panel fires the property
 * {@value #CALCULATION_PROPERTY} with it.
 */
final class CalculatorPanel extends JPanel {
    private static final long serialVersionUID = 1L;
    static final String CALCULATION_PROPERTY = "calculation";
    private static final Color HINT_WARNING = StatusIcon.WARNING;
    private static final int OPERAND_COLUMNS = 14;

    private static final List<String> OPERATIONS = Arrays.asList("+", "-", "*");

    private final transient CalculatorModel model;
    private final JTextField operand1 = operandField("operand1");
    private final JComboBox<String> operation = new JComboBox<>(OPERATIONS.toArray(new String[0]));
    private final JTextField operand2 = operandField("operand2");
    private final SteadyLabel hint1 = hintLabel("operand1Hint");
    private final SteadyLabel hint2 = hintLabel("operand2Hint");
    private final JButton compute = new JButton("Compute");
    private final AnswerView answer = new AnswerView();
    private final DocumentsView documents = new DocumentsView(this::fitWindow);
    private final HistoryView history = new HistoryView();

    /**
     * The form and the answer keep their height at the top left; the history
     * beside them takes what height the window gives, and the documents
     * below, when unfolded, share it. Widening the window widens both columns.
     */
    CalculatorPanel(CalculatorModel model) {
        super(new GridBagLayout());
        this.model = model;
        operation.setName("operation");
        compute.setName("compute");
        compute.setMnemonic(KeyEvent.VK_C);
        compute.addActionListener(e -> compute());
        setBorder(BorderFactory.createEmptyBorder(14, 14, 14, 14));
        JPanel calculator = new JPanel(new BorderLayout(0, 14));
        calculator.add(form(), BorderLayout.NORTH);
        calculator.add(answer, BorderLayout.CENTER);
        GridBagConstraints c = new GridBagConstraints();
        c.gridx = 0;
        c.gridy = 0;
        c.weightx = 0.4;
        c.weighty = 1;
        c.anchor = GridBagConstraints.NORTH;
        c.fill = GridBagConstraints.HORIZONTAL;
        add(calculator, c);
        c.gridx = 1;
        c.weightx = 0.6;
        c.fill = GridBagConstraints.BOTH;
        c.insets = new Insets(0, 16, 0, 0);
        add(history, c);
        c.gridx = 0;
        c.gridy = 1;
        c.gridwidth = 2;
        c.weightx = 1;
        c.weighty = 0;
        c.insets = new Insets(12, 0, 0, 0);
        add(documents, c);
    }

    /**
     * Makes the window's minimum size the one at which every control is
     * visible at its preferred size, enlarging the window when it is
     * smaller. Unfolded documents take a share of the height; folding them
     * again gives back the height they took when the window was at its least.
     */
    void fitWindow() {
        Window window = SwingUtilities.getWindowAncestor(this);
        if (window == null) {
            return;
        }
        GridBagLayout layout = (GridBagLayout) getLayout();
        GridBagConstraints c = layout.getConstraints(documents);
        c.weighty = documents.unfolded() ? 2 : 0;
        layout.setConstraints(documents, c);
        boolean atLeast = window.getMinimumSize().height == window.getHeight();
        // The preferred size does not depend on the minimum; clearing the
        // minimum first would also take the focus from the window on X11.
        Dimension least = window.getPreferredSize();
        window.setMinimumSize(least);
        int height = atLeast && !documents.unfolded() ? least.height : Math.max(least.height, window.getHeight());
        window.setSize(Math.max(least.width, window.getWidth()), height);
        window.validate();
    }

    /** The button that Enter presses, wherever the focus is. */
    JButton computeButton() {
        return compute;
    }

    JTextField firstOperand() {
        return operand1;
    }

    private JPanel form() {
        JPanel form = new JPanel(new GridBagLayout());
        addRow(form, 0, "First operand", KeyEvent.VK_F, operand1, hint1);
        addRow(form, 2, "Operation", KeyEvent.VK_O, operation, null);
        addRow(form, 4, "Second operand", KeyEvent.VK_S, operand2, hint2);
        GridBagConstraints c = new GridBagConstraints();
        c.gridx = 1;
        c.gridy = 6;
        c.anchor = GridBagConstraints.EAST;
        c.insets = new Insets(6, 0, 0, 0);
        form.add(compute, c);
        return form;
    }

    private static void addRow(JPanel form, int row, String title, int mnemonic, JComponent input, JComponent hint) {
        JLabel label = new JLabel(title);
        label.setDisplayedMnemonic(mnemonic);
        label.setLabelFor(input);
        GridBagConstraints c = new GridBagConstraints();
        c.gridy = row;
        c.anchor = GridBagConstraints.WEST;
        c.insets = new Insets(4, 0, 0, 12);
        form.add(label, c);
        c.gridx = 1;
        c.weightx = 1;
        c.insets = new Insets(4, 0, 0, 0);
        c.fill = input instanceof JTextField ? GridBagConstraints.HORIZONTAL : GridBagConstraints.NONE;
        form.add(input, c);
        if (hint != null) {
            c.gridy = row + 1;
            c.fill = GridBagConstraints.HORIZONTAL;
            c.insets = new Insets(1, 2, 0, 0);
            form.add(hint, c);
        }
    }

    /** Whether the operation is one that the window offers. */
    static boolean offers(String operationText) {
        return OPERATIONS.contains(operationText);
    }

    /** Fills in the form, as a person would type it, and computes. */
    void compute(String typed1, String operationText, String typed2) {
        operand1.setText(typed1);
        operation.setSelectedItem(operationText);
        operand2.setText(typed2);
        compute();
    }

    private void compute() {
        final String typed1 = operand1.getText();
        final String typed2 = operand2.getText();
        final String operationText = (String) operation.getSelectedItem();
        compute.setEnabled(false);
        answer.showComputing();
        new SwingWorker<Calculation, Void>() {
            @Override
            protected Calculation doInBackground() {
                return model.calculate(typed1, operationText, typed2);
            }

            @Override
            protected void done() {
                compute.setEnabled(true);
                try {
                    show(get());
                } catch (ExecutionException e) {
                    answer.showError("No answer",
                            "The library's answer could not be read: " + e.getCause().getMessage());
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        }.execute();
    }

    private void show(Calculation calculation) {
        answer.show(calculation);
        showHint(hint1, calculation.hint1());
        showHint(hint2, calculation.hint2());
        documents.show(calculation);
        history.add(calculation);
        firePropertyChange(CALCULATION_PROPERTY, null, calculation);
    }

    private static void showHint(JLabel label, String hint) {
        label.setText(hint);
        boolean refused = OperandText.NOT_A_NUMBER.equals(hint) || OperandText.EMPTY.equals(hint);
        label.setForeground(refused ? StatusIcon.ERROR : HINT_WARNING);
    }

    private static JTextField operandField(String name) {
        JTextField field = new JTextField(OPERAND_COLUMNS);
        field.setName(name);
        return field;
    }

    private static SteadyLabel hintLabel(String name) {
        SteadyLabel label = new SteadyLabel(name);
        Font base = UIManager.getFont("Label.font");
        label.setFont(base.deriveFont(Font.PLAIN, base.getSize2D() * 0.92f));
        return label;
    }
}
