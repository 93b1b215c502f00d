/**
 * Where the test game's drawing goes: nowhere by default (the recording tier), real GL in the
 * window tier, which puts its own painter in.
 */
public class Pintor {
    public static Pintor atual = new Pintor();

    public void retangulo(int x1, int y1, int x2, int y2, int cor) {
    }

    public void gradiente(int x1, int y1, int x2, int y2, int cima, int baixo) {
    }

    /** Draws a text; answers the x after it. */
    public int texto(String s, int x, int y, int cor, boolean sombra) {
        return x + largura(s);
    }

    /** 6 pixels a character, colour codes not counted. */
    public int largura(String s) {
        int n = 0;
        for (int i = 0; i < s.length(); i++) {
            if (s.charAt(i) == '\u00a7') i++;
            else n++;
        }
        return 6 * n;
    }

    public void item(wm item, int x, int y) {
    }

    public void textoItem(String s, int x, int y) {
    }

    public int textura(java.awt.image.BufferedImage imagem) {
        return 1;
    }

    public void ligar(int textura) {
    }

    public void quads() {
    }

    public void vertice(double x, double y, double z, double u, double v) {
    }

    public void fimQuads() {
    }

    /** The tessellator's colour and untextured vertices (the falling leaves). */
    public void corVertice(float r, float g, float b, float a) {
    }

    public void vertice(double x, double y, double z) {
    }
}
