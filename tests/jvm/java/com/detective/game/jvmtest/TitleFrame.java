package com.detective.game.jvmtest;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * Checks a frame read back from the GL surface against the title's own
 * pictures, read from the content folder: wherever a picture is opaque, the
 * frame shows its colours at the place the title puts it. The frame is the
 * design size (1024 x 768, one pixel per design point) and shows the title
 * once its logo and Play button have settled (from 0.6 s) and before the
 * officer starts to pulse (at 1 s).
 */
final class TitleFrame {
    static final int WIDTH = 1024;
    static final int HEIGHT = 768;
    private static final int TOLERANCE = 3;

    /** A picture and the design point its centre stands on, in drawing order. */
    private record Placed(String picture, int x, int y) {}

    private static final Placed[] TITLE = {
        new Placed("mainscreen_BG.png", 512, 384),
        new Placed("Tittle.png", 811, 524),
        new Placed("Play.png", 418, 348),
        new Placed("Police.png", 174, 244),
        new Placed("Light_01.png", 502, 687),
    };

    private final BufferedImage[] pictures = new BufferedImage[TITLE.length];

    TitleFrame(String contentRoot) throws IOException {
        for (int i = 0; i < TITLE.length; ++i) {
            File file = new File(new File(contentRoot, "pictures"), TITLE[i].picture());
            pictures[i] = ImageIO.read(file);
            if (pictures[i] == null) throw new IOException("cannot read " + file);
        }
    }

    /** Null when `rgba` (rows from the bottom) shows the title; else what is wrong. */
    String mismatch(byte[] rgba) {
        if (rgba == null || rgba.length != WIDTH * HEIGHT * 4) return "no frame of " + WIDTH + " x " + HEIGHT;
        int compared = 0;
        for (int i = 0; i < TITLE.length; ++i) {
            BufferedImage p = pictures[i];
            int left = TITLE[i].x() - p.getWidth() / 2;
            int top = TITLE[i].y() + p.getHeight() / 2;  // design y grows upwards
            // A grid of points over the picture's inner part, away from its edges.
            for (int gy = 1; gy < 12; ++gy) {
                for (int gx = 1; gx < 12; ++gx) {
                    int px = p.getWidth() * gx / 12;
                    int py = p.getHeight() * gy / 12;  // from the picture's top
                    int x = left + px;
                    int row = top - 1 - py;            // frame row from the bottom
                    if (x < 0 || x >= WIDTH || row < 0 || row >= HEIGHT) continue;
                    if (coveredAfter(i, x, row)) continue;
                    int argb = p.getRGB(px, py);
                    if ((argb >>> 24) != 0xff) continue;  // see-through: blended with what is below
                    int at = (row * WIDTH + x) * 4;
                    int r = rgba[at] & 0xff, g = rgba[at + 1] & 0xff, b = rgba[at + 2] & 0xff;
                    int er = (argb >> 16) & 0xff, eg = (argb >> 8) & 0xff, eb = argb & 0xff;
                    if (Math.abs(r - er) > TOLERANCE || Math.abs(g - eg) > TOLERANCE || Math.abs(b - eb) > TOLERANCE)
                        return String.format("%s at design (%d, %d): frame %d,%d,%d, picture %d,%d,%d",
                                             TITLE[i].picture(), x, row, r, g, b, er, eg, eb);
                    ++compared;
                }
            }
        }
        return compared >= 100 ? null : "only " + compared + " points could be compared";
    }

    // Whether a picture drawn after picture `i` covers the frame point (with a margin).
    private boolean coveredAfter(int i, int x, int row) {
        for (int j = i + 1; j < TITLE.length; ++j) {
            int halfW = pictures[j].getWidth() / 2 + 2, halfH = pictures[j].getHeight() / 2 + 2;
            if (Math.abs(x + 0.5 - TITLE[j].x()) < halfW && Math.abs(row + 0.5 - TITLE[j].y()) < halfH) return true;
        }
        return false;
    }
}
