package ostrakon.gui;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.GradientPaint;
import java.awt.Graphics2D;
import java.awt.Image;
import java.awt.RenderingHints;
import java.awt.geom.Line2D;
import java.awt.geom.Path2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The calculator's own icon, drawn at any size: a shard of fired clay with a
 * plus sign scratched into it. The window takes it at the sizes desktops ask
 * for; the build writes it as the package's PNG.
 */
final class AppIcon {
    private static final int[] WINDOW_SIZES = {16, 24, 32, 48, 64, 128};
    /** The shard's outline, as fractions of the icon's side. */
    private static final double[][] OUTLINE = {
        {0.20, 0.08}, {0.64, 0.04}, {0.93, 0.30}, {0.86, 0.72}, {0.56, 0.96}, {0.14, 0.86}, {0.05, 0.44},
    };
    private static final Color CLAY_LIGHT = new Color(0xd27046);
    private static final Color CLAY_DARK = new Color(0x9a3f1f);
    private static final Color EDGE = new Color(0x5e2410);
    private static final Color SCRATCH = new Color(0xfdf1e8);

    private AppIcon() {}

    static List<Image> images() {
        List<Image> images = new ArrayList<>();
        for (int size : WINDOW_SIZES) {
            images.add(image(size));
        }
        return images;
    }

    static BufferedImage image(int size) {
        BufferedImage image = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        try {
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
            Path2D shard = new Path2D.Double();
            shard.moveTo(OUTLINE[0][0] * size, OUTLINE[0][1] * size);
            for (int i = 1; i < OUTLINE.length; i++) {
                shard.lineTo(OUTLINE[i][0] * size, OUTLINE[i][1] * size);
            }
            shard.closePath();
            g.setPaint(new GradientPaint(0, 0, CLAY_LIGHT, size, size, CLAY_DARK));
            g.fill(shard);
            g.setColor(EDGE);
            g.setStroke(new BasicStroke(Math.max(1f, size / 32f), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
            g.draw(shard);
            float arm = size * 0.22f;
            float centreX = size * 0.50f;
            float centreY = size * 0.50f;
            g.setColor(SCRATCH);
            g.setStroke(new BasicStroke(Math.max(2f, size / 8f), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
            g.draw(new Line2D.Float(centreX - arm, centreY, centreX + arm, centreY));
            g.draw(new Line2D.Float(centreX, centreY - arm, centreX, centreY + arm));
        } finally {
            g.dispose();
        }
        return image;
    }

    /**
     * Writes the icon as a PNG file: {@code AppIcon FILE SIDE}. The build
     * makes the package's icon with it.
     *
     * @param args the file and the side in pixels
     * @throws IOException when the file cannot be written
     */
    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: AppIcon FILE SIDE");
            System.exit(2);
        }
        if (!ImageIO.write(image(Integer.parseInt(args[1])), "png", new File(args[0]))) {
            throw new IOException("no PNG writer");
        }
    }
}
