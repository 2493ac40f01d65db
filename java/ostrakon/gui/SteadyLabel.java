package ostrakon.gui;

import java.awt.Dimension;
import javax.swing.JLabel;

/** A label that keeps the height of one line when it is empty, so that the layout does not jump. */
final class SteadyLabel extends JLabel {
    private static final long serialVersionUID = 1L;

    private String widest = "";

    SteadyLabel(String name) {
        setName(name);
    }

    /** Makes the label wide enough for this text whatever it shows. */
    void setWidest(String text) {
        widest = text;
        revalidate();
    }

    @Override
    public Dimension getPreferredSize() {
        Dimension size = super.getPreferredSize();
        int lineHeight = getFontMetrics(getFont()).getHeight();
        int iconHeight = getIcon() == null ? 0 : getIcon().getIconHeight();
        size.height = Math.max(size.height, Math.max(lineHeight, iconHeight) + getInsets().top + getInsets().bottom);
        size.width = Math.max(size.width, getFontMetrics(getFont()).stringWidth(widest) + getInsets().left
                + getInsets().right);
        return size;
    }
}
