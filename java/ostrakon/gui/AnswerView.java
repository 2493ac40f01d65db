package ostrakon.gui;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Font;
import java.awt.GridBagConstraints;
import java.awt.GridBagLayout;
import javax.swing.BorderFactory;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.SwingConstants;
import javax.swing.UIManager;

/**
 * The answer as a person reads it: the calculation as the library read it,
 * the result in large type, and the outcome message; an error in place of
 * the result when there is none.
 */
final class AnswerView extends JPanel {
    private static final long serialVersionUID = 1L;
    static final String PROMPT = "Type two numbers and press Enter";
    static final String OVERFLOW = "Overflow";
    /** A result has at most 18 digits and a sign. */
    private static final String WIDEST_RESULT = "-888888888888888888";

    private final SteadyLabel expression = new SteadyLabel("expression");
    private final SteadyLabel result = new SteadyLabel("result");
    private final SteadyLabel message = new SteadyLabel("message");

    AnswerView() {
        super(new BorderLayout(0, 8));
        Font base = UIManager.getFont("Label.font");
        expression.setFont(base.deriveFont(Font.PLAIN, base.getSize2D() * 1.25f));
        expression.setForeground(Color.GRAY);
        result.setFont(base.deriveFont(Font.BOLD, base.getSize2D() * 3f));
        result.setWidest(WIDEST_RESULT);
        message.setFont(base.deriveFont(Font.PLAIN, base.getSize2D() * 1.1f));
        message.setIconTextGap(6);
        for (JLabel label : new JLabel[] {expression, result}) {
            label.setHorizontalAlignment(SwingConstants.RIGHT);
        }
        JPanel display = new JPanel(new GridBagLayout());
        display.setBackground(UIManager.getColor("TextField.background"));
        display.setBorder(BorderFactory.createCompoundBorder(
                BorderFactory.createLineBorder(UIManager.getColor("Separator.foreground")),
                BorderFactory.createEmptyBorder(8, 12, 4, 12)));
        GridBagConstraints c = new GridBagConstraints();
        c.gridx = 0;
        c.fill = GridBagConstraints.HORIZONTAL;
        c.weightx = 1;
        c.weighty = 1;
        c.anchor = GridBagConstraints.SOUTH;
        display.add(expression, c);
        c.weighty = 0;
        display.add(result, c);
        add(display, BorderLayout.CENTER);
        add(message, BorderLayout.SOUTH);
        showPrompt();
    }

    void showPrompt() {
        show("", "", null, PROMPT);
        message.setForeground(Color.GRAY);
    }

    void showComputing() {
        show(expression.getText(), result.getText(), null, "Computing\u2026");
    }

    void show(Calculation calculation) {
        switch (calculation.status()) {
            case COMPLETED:
                show(calculation.expression() + " =", Long.toString(calculation.answer().result()),
                        StatusIcon.Kind.SUCCESS, calculation.answer().message());
                break;
            case OVERFLOW:
                // The record holds 0 then, which is no answer to show.
                show(calculation.expression() + " =", OVERFLOW, StatusIcon.Kind.WARNING,
                        calculation.answer().message());
                result.setForeground(StatusIcon.WARNING);
                break;
            default:
                showError(calculation.onlyEmpty() ? "Empty" : "Not a number",
                        calculation.refusal() + ": nothing was computed");
        }
    }

    /** An answer that could not be read, or another failure: shown in place of any result. */
    void showError(String headline, String text) {
        show("", headline, StatusIcon.Kind.ERROR, text);
        result.setForeground(StatusIcon.ERROR);
    }

    private void show(String expressionText, String resultText, StatusIcon.Kind kind, String messageText) {
        expression.setText(expressionText);
        result.setText(resultText);
        result.setForeground(UIManager.getColor("Label.foreground"));
        message.setText(messageText);
        message.setIcon(kind == null ? null : new StatusIcon(kind, message.getFont().getSize() + 2));
        message.setForeground(kind == null ? UIManager.getColor("Label.foreground") : StatusIcon.colour(kind));
        message.putClientProperty(StatusIcon.Kind.class, kind);
    }
}
