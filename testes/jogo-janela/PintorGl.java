import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;
import org.lwjgl.BufferUtils;
import org.lwjgl.opengl.GL11;

/**
 * The window tier's painter: the test game's drawing in real GL. Text is a small bitmap font
 * (each glyph rasterised once from a monospaced font into a 6 × 9 cell), items are coloured
 * squares, pictures are textures.
 */
public class PintorGl extends Pintor {
    private static final int[] CORES = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xFFAA00, 0xAAAAAA,
            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    private final boolean[][][] glifos = new boolean[0x2040][][];

    public PintorGl() {
        Font fonte = new Font(Font.MONOSPACED, Font.PLAIN, 9);
        for (int c = 32; c < glifos.length; c++) {
            if (c >= 0x250 && c != 0x203A) continue;
            BufferedImage img = new BufferedImage(6, 9, BufferedImage.TYPE_INT_ARGB);
            Graphics2D g = img.createGraphics();
            g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_OFF);
            g.setFont(fonte);
            g.drawString(String.valueOf((char) c), 0, 7);
            g.dispose();
            boolean[][] px = new boolean[9][6];
            for (int y = 0; y < 9; y++)
                for (int x = 0; x < 6; x++) px[y][x] = (img.getRGB(x, y) >>> 24) > 0x60;
            glifos[c] = px;
        }
    }

    private static void cor(int argb) {
        if ((argb & 0xFC000000) == 0) argb |= 0xFF000000;
        GL11.glColor4f((argb >> 16 & 255) / 255F, (argb >> 8 & 255) / 255F, (argb & 255) / 255F, (argb >>> 24) / 255F);
    }

    private static void caixa(float x1, float y1, float x2, float y2) {
        GL11.glVertex2f(x1, y1);
        GL11.glVertex2f(x1, y2);
        GL11.glVertex2f(x2, y2);
        GL11.glVertex2f(x2, y1);
    }

    @Override
    public void retangulo(int x1, int y1, int x2, int y2, int c) {
        GL11.glEnable(GL11.GL_BLEND);
        GL11.glBlendFunc(GL11.GL_SRC_ALPHA, GL11.GL_ONE_MINUS_SRC_ALPHA);
        cor(c);
        GL11.glBegin(GL11.GL_QUADS);
        caixa(Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2));
        GL11.glEnd();
        GL11.glDisable(GL11.GL_BLEND);
    }

    @Override
    public void gradiente(int x1, int y1, int x2, int y2, int cima, int baixo) {
        GL11.glEnable(GL11.GL_BLEND);
        GL11.glBlendFunc(GL11.GL_SRC_ALPHA, GL11.GL_ONE_MINUS_SRC_ALPHA);
        GL11.glShadeModel(GL11.GL_SMOOTH);
        GL11.glBegin(GL11.GL_QUADS);
        corCheia(cima);
        GL11.glVertex2f(x2, y1);
        GL11.glVertex2f(x1, y1);
        corCheia(baixo);
        GL11.glVertex2f(x1, y2);
        GL11.glVertex2f(x2, y2);
        GL11.glEnd();
        GL11.glShadeModel(GL11.GL_FLAT);
        GL11.glDisable(GL11.GL_BLEND);
    }

    private static void corCheia(int argb) {
        GL11.glColor4f((argb >> 16 & 255) / 255F, (argb >> 8 & 255) / 255F, (argb & 255) / 255F, (argb >>> 24) / 255F);
    }

    @Override
    public int texto(String s, int x, int y, int c, boolean sombra) {
        if (sombra) desenharTexto(s, x + 1, y + 1, c, true);
        return desenharTexto(s, x, y, c, false);
    }

    private int desenharTexto(String s, int x, int y, int base, boolean sombra) {
        int c = base;
        GL11.glEnable(GL11.GL_BLEND);
        GL11.glBlendFunc(GL11.GL_SRC_ALPHA, GL11.GL_ONE_MINUS_SRC_ALPHA);
        GL11.glBegin(GL11.GL_QUADS);
        for (int i = 0; i < s.length(); i++) {
            char ch = s.charAt(i);
            if (ch == '\u00a7' && i + 1 < s.length()) {
                int k = "0123456789abcdef".indexOf(Character.toLowerCase(s.charAt(++i)));
                if (k >= 0) c = (base & 0xFF000000) | CORES[k];
                else if (s.charAt(i) == 'r') c = base;
                continue;
            }
            int argb = sombra ? (c & 0xFCFCFC) >> 2 | (c & 0xFF000000) : c;
            cor(argb);
            boolean[][] g = ch < glifos.length ? glifos[ch] : null;
            if (g != null) {
                for (int gy = 0; gy < 9; gy++) {
                    for (int gx = 0; gx < 6; gx++)
                        if (g[gy][gx]) caixa(x + gx, y + gy - 1, x + gx + 1, y + gy);
                }
            }
            x += 6;
        }
        GL11.glEnd();
        GL11.glDisable(GL11.GL_BLEND);
        return x;
    }

    @Override
    public void item(wm item, int x, int y) {
        if (item == null) return;
        retangulo(x, y, x + 16, y + 16, corItem(item.c));
        retangulo(x + 3, y + 3, x + 13, y + 13, 0x40FFFFFF);
    }

    /** The colour of an item's square, from its id. */
    static int corItem(int id) {
        int h = id * 0x9E3779B1;
        return 0xFF000000 | (h >>> 8 & 0x7F7F7F) + 0x404040;
    }

    @Override
    public void textoItem(String s, int x, int y) {
        texto(s, x + 17 - largura(s), y + 9, 0xFFFFFF, true);
    }

    @Override
    public int textura(BufferedImage img) {
        int w = img.getWidth(), h = img.getHeight();
        ByteBuffer b = BufferUtils.createByteBuffer(w * h * 4);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int p = img.getRGB(x, y);
                b.put((byte) (p >> 16)).put((byte) (p >> 8)).put((byte) p).put((byte) (p >>> 24));
            }
        }
        b.flip();
        int id = GL11.glGenTextures();
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, id);
        GL11.glTexParameteri(GL11.GL_TEXTURE_2D, GL11.GL_TEXTURE_MIN_FILTER, GL11.GL_LINEAR);
        GL11.glTexParameteri(GL11.GL_TEXTURE_2D, GL11.GL_TEXTURE_MAG_FILTER, GL11.GL_LINEAR);
        GL11.glTexImage2D(GL11.GL_TEXTURE_2D, 0, GL11.GL_RGBA, w, h, 0, GL11.GL_RGBA, GL11.GL_UNSIGNED_BYTE, b);
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, 0);
        return id;
    }

    @Override
    public void ligar(int id) {
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, id);
    }

    @Override
    public void quads() {
        GL11.glEnable(GL11.GL_TEXTURE_2D);
        GL11.glBegin(GL11.GL_QUADS);
    }

    @Override
    public void vertice(double x, double y, double z, double u, double v) {
        GL11.glTexCoord2d(u, v);
        GL11.glVertex3d(x, y, z);
    }

    @Override
    public void fimQuads() {
        GL11.glEnd();
        GL11.glDisable(GL11.GL_TEXTURE_2D);
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, 0);
    }
}
