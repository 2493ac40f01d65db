package ostrakon;

import java.awt.Dimension;
import javax.swing.JLabel;

/** A label that keeps the height of one line when it is empty, so that the layout does not jump. */
final class SteadyLabel extends JLabel {
    private static final long serialVersionUID = 1L;

    SteadyLabel(String name) {
        setName(name);
    }

    @Override
    public Dimension getPreferredSize() {
        Dimension size = super.getPreferredSize();
        int lineHeight = getFontMetrics(getFont()).getHeight();
        int iconHeight = getIcon() == null ? 0 : getIcon().getIconHeight();
        size.height = Math.max(size.height, Math.max(lineHeight, iconHeight) + getInsets().top + getInsets().bottom);
        return size;
    }
}
