import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Draws the agent's three images from arithmetic alone, so every build gets the same pixels. */
public final class GerarImagens {
    private GerarImagens() {
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            System.err.println("uso: GerarImagens <pasta de saida>");
            System.exit(2);
        }
        File pasta = new File(args[0]);
        if (!pasta.isDirectory() && !pasta.mkdirs()) throw new IOException("nao consegui criar " + pasta);
        escrever(fundo(), "jpg", new File(pasta, "fundo.jpg"));
        escrever(escudo(), "png", new File(pasta, "escudo.png"));
        escrever(gigante(), "png", new File(pasta, "korrin-gigante.png"));
    }

    private static void escrever(BufferedImage img, String formato, File destino) throws IOException {
        if (!ImageIO.write(img, formato, destino)) throw new IOException("sem escritor " + formato);
    }

    // Value noise in 0..255 from a position and a seed.
    private static int ruido(int x, int y, int semente) {
        int h = x * 374761393 + y * 668265263 + semente * 982451653;
        h = (h ^ (h >>> 13)) * 1274126177;
        return (h ^ (h >>> 16)) & 0xff;
    }

    private static int rgb(int r, int g, int b) {
        return (lim(r) << 16) | (lim(g) << 8) | lim(b);
    }

    private static int lim(int v) {
        return Math.max(0, Math.min(255, v));
    }

    /** Dusk over rolling hills, 1280 x 720. */
    static BufferedImage fundo() {
        int w = 1280, h = 720;
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int x = 0; x < w; x++) {
            int colina1 = 430 + (int) (60 * Math.sin(x / 170.0) + 25 * Math.sin(x / 53.0 + 1.3));
            int colina2 = 540 + (int) (45 * Math.sin(x / 120.0 + 2.1) + 15 * Math.sin(x / 31.0));
            for (int y = 0; y < h; y++) {
                int c;
                if (y >= colina2) {
                    int n = ruido(x / 4, y / 4, 7) / 12;
                    c = rgb(20 + n, 48 + n + (y - colina2) / 8, 30 + n);
                } else if (y >= colina1) {
                    int n = ruido(x / 6, y / 6, 3) / 16;
                    c = rgb(38 + n, 70 + n, 64 + n);
                } else {
                    int t = Math.min(255, y * 255 / 520);
                    int estrela = ruido(x, y, 11) > 253 && y < 300 ? 120 : 0;
                    c = rgb(24 + t * 3 / 4 + estrela, 18 + t / 3 + estrela, 70 + t / 4 + estrela);
                }
                img.setRGB(x, y, c);
            }
        }
        return img;
    }

    /** A shield with a border and a chevron, transparent around it, 128 x 128. */
    static BufferedImage escudo() {
        int s = 128;
        BufferedImage img = new BufferedImage(s, s, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < s; y++) {
            for (int x = 0; x < s; x++) {
                int dx = Math.abs(x * 2 - (s - 1));
                // Straight sides down to 60%, then a curve to the point at the bottom.
                int meia = y < 77 ? 108 : (int) (108 * Math.sqrt(Math.max(0, 1 - Math.pow((y - 77) / 47.0, 2))));
                boolean dentro = y >= 6 && y <= 124 && dx <= meia;
                if (!dentro) {
                    img.setRGB(x, y, 0);
                    continue;
                }
                boolean borda = y < 12 || dx > meia - 12 || (y > 77 && dx > meia - 14);
                boolean chevron = Math.abs(y - 40 - dx / 2) < 10;
                int c;
                if (borda) c = rgb(214, 170, 60);
                else if (chevron) c = rgb(236, 232, 220);
                else c = rgb(150 - y / 2, 28, 36 + y / 4);
                img.setRGB(x, y, 0xff000000 | c);
            }
        }
        return img;
    }

    /** Mob texture in the 64 x 32 layout: head, body, arms and legs; unused areas transparent. */
    static BufferedImage gigante() {
        BufferedImage img = new BufferedImage(64, 32, BufferedImage.TYPE_INT_ARGB);
        int[][] areas = {
                {0, 0, 32, 16, 0}, // head
                {16, 16, 24, 16, 1}, // body
                {0, 16, 16, 16, 2}, // legs
                {40, 16, 16, 16, 2}, // arms
        };
        for (int[] a : areas) {
            for (int y = a[1]; y < a[1] + a[3]; y++) {
                for (int x = a[0]; x < a[0] + a[2]; x++) {
                    if (a[4] == 0 && y < 8 && (x < 8 || x >= 24)) continue;
                    int n = ruido(x, y, 5) / 10;
                    int c;
                    if (a[4] == 0)
                        c = (y == 12 && (x == 10 || x == 13)) ? rgb(250, 210, 40) : rgb(70 + n, 96 + n, 58 + n);
                    else if (a[4] == 1) c = rgb(92 + n, 64 + n, 40 + n);
                    else c = rgb(60 + n, 84 + n, 50 + n);
                    img.setRGB(x, y, 0xff000000 | c);
                }
            }
        }
        return img;
    }
}
