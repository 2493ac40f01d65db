package ostrakon.gui;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Component;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.Polygon;
import java.awt.RenderingHints;
import javax.swing.Icon;

/** A small mark before the outcome message: a tick, a warning triangle or an error disc. */
final class StatusIcon implements Icon {
    static final Color SUCCESS = new Color(0x2e7d32);
    static final Color WARNING = new Color(0xb26a00);
    static final Color ERROR = new Color(0xc62828);

    enum Kind { SUCCESS, WARNING, ERROR }

    private final Kind kind;
    private final int size;

    StatusIcon(Kind kind, int size) {
        this.kind = kind;
        this.size = size;
    }

    Kind kind() {
        return kind;
    }

    static Color colour(Kind kind) {
        switch (kind) {
            case SUCCESS:
                return SUCCESS;
            case WARNING:
                return WARNING;
            default:
                return ERROR;
        }
    }

    @Override
    public int getIconWidth() {
        return size;
    }

    @Override
    public int getIconHeight() {
        return size;
    }

    @Override
    public void paintIcon(Component c, Graphics graphics, int x, int y) {
        Graphics2D g = (Graphics2D) graphics.create();
        try {
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.translate(x, y);
            g.setColor(colour(kind));
            if (kind == Kind.WARNING) {
                g.fillPolygon(new Polygon(new int[] {size / 2, size, 0}, new int[] {0, size, size}, 3));
            } else {
                g.fillOval(0, 0, size, size);
            }
            g.setColor(Color.WHITE);
            g.setStroke(new BasicStroke(Math.max(1.5f, size / 7f), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
            if (kind == Kind.SUCCESS) {
                g.drawPolyline(new int[] {size * 3 / 11, size * 5 / 11, size * 8 / 11},
                        new int[] {size / 2, size * 7 / 10, size * 3 / 10}, 3);
            } else {
                int top = kind == Kind.WARNING ? size * 4 / 10 : size / 4;
                g.drawLine(size / 2, top, size / 2, size * 6 / 10);
                g.drawLine(size / 2, size * 8 / 10, size / 2, size * 8 / 10);
            }
        } finally {
            g.dispose();
        }
    }
}
