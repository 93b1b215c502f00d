import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.OutputStream;
import java.io.PrintStream;
import javax.imageio.ImageIO;
import org.lwjgl.BufferUtils;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.DisplayMode;
import org.lwjgl.opengl.GL11;

/**
 * The colour pass and the menu blur in a real window: the window comes through the hooked
 * creation (antialiasing), the pass through the hooked in-game interface and the blur through
 * the hooked screen background. Checks that the program compiled, linked and ran, that the
 * pass raises saturation and contrast by its formula, that the blur smooths a checkerboard,
 * and keeps the pictures (with the lag meter over real frame times); the block atlas's upload
 * gets its mipmap and anisotropy parameters. Arguments: the folder for the pictures and the game folder.
 */
public final class JanelaCor {
    static final int W = 854, H = 480;
    private static net.minecraft.client.Minecraft jogo;
    private static File saida;
    private static long agora = 1_000_000;
    private static final ByteArrayOutputStream LOG = new ByteArrayOutputStream();

    private JanelaCor() {
    }

    public static void main(String[] args) throws Exception {
        final PrintStream out = System.out;
        System.setOut(new PrintStream(new OutputStream() {
            @Override
            public void write(int b) {
                out.write(b);
                synchronized (LOG) {
                    LOG.write(b);
                }
            }
        }, true));
        saida = new File(args[0]);
        saida.mkdirs();
        System.setProperty("quorvel.pasta", args[1]);
        net.minecraft.client.Minecraft.an = new File(args[1]);
        Display.setDisplayMode(new DisplayMode(W, H));
        Display.setTitle("Quorvel - cor e desfoque");
        jogo = new net.minecraft.client.Minecraft();
        jogo.u.r = jogo;
        // Through the hook: the window with the settings' antialiasing (4 by default).
        jogo.a();
        Pintor.atual = new PintorGl();
        QuorvelHud.relogio = () -> agora;
        for (String m : QuorvelConfig.MODULOS) QuorvelConfig.definirModulo(m, false);
        exigir(QuorvelVisual.amostrasAtivas == 4, "janela sem antialiasing 4x: " + QuorvelVisual.amostrasAtivas);

        BufferedImage desligada = quadro(false, 1, "cor-desligada.png");
        double[] base = medidas(desligada);
        double[] antes = base;
        for (int n = 1; n <= 3; n++) {
            BufferedImage ligada = quadro(true, n, n == 3 ? "cor-ligada.png" : "cor-ligada-" + n + ".png");
            exigir(!QuorvelCor.falhou && QuorvelCor.programa > 0, "passe de cor desligado");
            double[] m = medidas(ligada);
            System.out.printf("intensidade %d: saturacao %.4f -> %.4f, contraste %.4f -> %.4f%n", n, base[0], m[0],
                    base[1], m[1]);
            exigir(m[0] > antes[0] + 0.005 && m[1] > antes[1] + 0.002,
                    "intensidade " + n + " nao aumentou saturacao e contraste");
            conferirFormula(desligada, ligada, QuorvelCor.NIVEIS[n - 1]);
            antes = m;
        }

        QuorvelConfig.definirModulo("desfoque", true);
        axr tela = new axr();
        jogo.a(tela);
        BufferedImage nitida = quadro(false, 1, null);
        agora += 10;
        desenharMenu(tela);
        agora += 200;
        BufferedImage borrada = desenharMenu(tela);
        foto(borrada, "desfoque.png");
        exigir(!QuorvelVisual.desfoqueFalhou, "desfoque desligado por erro");
        double vn = variacao(nitida), vb = variacao(borrada);
        System.out.printf("xadrez: variacao %.1f nitida, %.1f desfocada%n", vn, vb);
        exigir(vb < vn / 4, "o desfoque nao suavizou o xadrez");
        // The gradient darkens it: at full opacity the middle grey lies below the sharp one.
        exigir(brilho(borrada, 600, 240) < brilho(nitida, 600, 240), "sem o gradiente escuro");
        jogo.a((axr) null);

        // The lag meter over real frame times: frames swapped through the agent's swap.
        QuorvelConfig.definirModulo("lagometro", true);
        BufferedImage lag = null;
        for (int i = 0; i < 200; i++) {
            cena();
            interfaceDoJogo();
            jogo.w.a(0.5F, false, 0, 0);
            if (i == 199) lag = ler();
            QuorvelDesempenho.atualizarTela();
        }
        foto(lag, "lagometro.png");
        int barras = 0;
        // The bars' foot (scaled y 209) in the colours of their frame times, whatever the load.
        for (int x = 4; x < 364; x++) {
            int p = lag.getRGB(x, H - 62);
            if (perto(p, 0x3FD24A) || perto(p, 0xF0C030) || perto(p, 0xE0403A)) barras++;
        }
        exigir(barras > 300, "lagometro sem barras: " + barras);

        // Block-texture mipmaps and anisotropy on a real card, through the hooked upload.
        QuorvelConfig.definirModulo("mipmap", true);
        QuorvelConfig.anisotropico = 8;
        int t = GL11.glGenTextures();
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, t);
        bio atlas = new bio();
        atlas.d = atlas.e = 16;
        atlas.r = BufferUtils.createByteBuffer(16 * 16 * 4);
        atlas.g();
        exigir(GL11.glGetTexParameteri(GL11.GL_TEXTURE_2D, GL11.GL_TEXTURE_MIN_FILTER) == GL11.GL_NEAREST_MIPMAP_LINEAR,
                "sem mipmap");
        exigir(GL11.glGetTexParameterf(GL11.GL_TEXTURE_2D, 34046) == 8.0F, "sem anisotropico 8x");
        GL11.glBindTexture(GL11.GL_TEXTURE_2D, 0);
        GL11.glDeleteTextures(t);

        int erro = GL11.glGetError();
        exigir(erro == 0, "erro de GL " + erro);
        String log;
        synchronized (LOG) {
            log = LOG.toString("UTF-8");
        }
        exigir(log.contains("[QuorvelCliente] antialiasing 4x ligado"), "sem a mensagem do antialiasing");
        exigir(log.contains("[QuorvelCliente] cor e contraste prontos"), "o programa nao ficou pronto");
        exigir(log.contains("[QuorvelCliente] mipmap na textura dos blocos (anisotropico 8x)"),
                "sem a mensagem do mipmap");
        Display.destroy();
        System.out.println("fotos em " + saida);
    }

    private static void exigir(boolean ok, String motivo) {
        if (!ok) throw new IllegalStateException(motivo);
    }

    /** A test scene: hue stripes, a grey ramp, muted patches and a fine checkerboard. */
    private static void cena() {
        GL11.glViewport(0, 0, W, H);
        GL11.glClearColor(0.32F, 0.45F, 0.30F, 1.0F);
        GL11.glClear(GL11.GL_COLOR_BUFFER_BIT);
        GL11.glMatrixMode(GL11.GL_PROJECTION);
        GL11.glLoadIdentity();
        GL11.glOrtho(0, W, H, 0, -1, 1);
        GL11.glMatrixMode(GL11.GL_MODELVIEW);
        GL11.glLoadIdentity();
        GL11.glDisable(GL11.GL_TEXTURE_2D);
        GL11.glDisable(GL11.GL_DEPTH_TEST);
        for (int i = 0; i < 12; i++) {
            int rgb = java.awt.Color.HSBtoRGB(i / 12F, 0.55F, 0.8F);
            caixa(20 + i * 40, 20, 56 + i * 40, 140, rgb);
        }
        for (int i = 0; i < 16; i++) caixa(20 + i * 30, 160, 50 + i * 30, 220, 0x111111 * i);
        int[] suaves = {0x997766, 0x667799, 0x779966, 0xB0A080, 0x806070};
        for (int i = 0; i < suaves.length; i++) caixa(20 + i * 90, 240, 100 + i * 90, 340, suaves[i]);
        for (int y = 0; y < 120; y += 4) {
            for (int x = 0; x < 240; x += 4)
                caixa(540 + x, 180 + y, 544 + x, 184 + y, ((x + y) / 4 & 1) == 0 ? 0xF0F0F0 : 0x202020);
        }
        caixa(20, 360, 834, 460, 0x3A6EA5);
    }

    private static void caixa(int x1, int y1, int x2, int y2, int rgb) {
        GL11.glColor4f((rgb >> 16 & 255) / 255F, (rgb >> 8 & 255) / 255F, (rgb & 255) / 255F, 1.0F);
        GL11.glBegin(GL11.GL_QUADS);
        GL11.glVertex2f(x1, y1);
        GL11.glVertex2f(x1, y2);
        GL11.glVertex2f(x2, y2);
        GL11.glVertex2f(x2, y1);
        GL11.glEnd();
    }

    private static void interfaceDoJogo() {
        GL11.glMatrixMode(GL11.GL_PROJECTION);
        GL11.glLoadIdentity();
        GL11.glOrtho(0, 427, 240, 0, -1000, 1000);
        GL11.glMatrixMode(GL11.GL_MODELVIEW);
        GL11.glLoadIdentity();
    }

    /** The scene, then the in-game interface (the colour pass runs at its entry). */
    private static BufferedImage quadro(boolean cor, int intensidade, String nome) throws Exception {
        QuorvelConfig.definirModulo("cor", cor);
        QuorvelConfig.corIntensidade = intensidade;
        cena();
        interfaceDoJogo();
        jogo.w.a(0.5F, false, 0, 0);
        BufferedImage img = ler();
        Display.update();
        if (nome != null) foto(img, nome);
        return img;
    }

    /** The scene with the screen open: its background through the hook. */
    private static BufferedImage desenharMenu(axr tela) throws Exception {
        cena();
        interfaceDoJogo();
        tela.b(0);
        BufferedImage img = ler();
        Display.update();
        return img;
    }

    private static BufferedImage ler() {
        return Foto.ler(W, H);
    }

    private static void foto(BufferedImage img, String nome) throws Exception {
        ImageIO.write(img, "png", new File(saida, nome));
    }

    /** Mean saturation (max − min) and the spread of luminance over the scene, the HUD's corner left out. */
    private static double[] medidas(BufferedImage img) {
        double sat = 0, soma = 0, soma2 = 0;
        int n = 0;
        for (int y = 20; y < 460; y += 2) {
            for (int x = 20; x < 834; x += 2) {
                if (x >= 520 && y < 80) continue;
                int p = img.getRGB(x, y);
                double r = (p >> 16 & 255) / 255.0, g = (p >> 8 & 255) / 255.0, b = (p & 255) / 255.0;
                sat += Math.max(r, Math.max(g, b)) - Math.min(r, Math.min(g, b));
                double l = 0.299 * r + 0.587 * g + 0.114 * b;
                soma += l;
                soma2 += l * l;
                n++;
            }
        }
        double media = soma / n;
        return new double[] {sat / n, Math.sqrt(soma2 / n - media * media)};
    }

    /** The middle of each muted patch follows the pass's formula within two steps. */
    private static void conferirFormula(BufferedImage antes, BufferedImage depois, float[] nivel) {
        for (int i = 0; i < 5; i++) {
            int x = 60 + i * 90, y = 290;
            int p = antes.getRGB(x, y), q = depois.getRGB(x, y);
            double[] c = {(p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0, (p & 255) / 255.0};
            double l = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            int[] obtido = {q >> 16 & 255, q >> 8 & 255, q & 255};
            for (int k = 0; k < 3; k++) {
                double v = ((l + (c[k] - l) * nivel[0]) - 0.5) * nivel[1] + 0.5;
                int esperado = (int) Math.round(Math.max(0, Math.min(1, v)) * 255);
                exigir(Math.abs(esperado - obtido[k]) <= 2,
                        "canal " + k + " do retalho " + i + ": " + obtido[k] + " em vez de " + esperado);
            }
        }
    }

    /** Mean absolute difference between horizontal neighbours inside the checkerboard. */
    private static double variacao(BufferedImage img) {
        double s = 0;
        int n = 0;
        for (int y = 200; y < 280; y++) {
            for (int x = 560; x < 760; x++) {
                s += Math.abs(brilho(img, x, y) - brilho(img, x + 1, y));
                n++;
            }
        }
        return s / n;
    }

    private static boolean perto(int p, int rgb) {
        for (int s = 0; s < 24; s += 8)
            if (Math.abs((p >> s & 255) - (rgb >> s & 255)) > 3) return false;
        return true;
    }

    private static int brilho(BufferedImage img, int x, int y) {
        int p = img.getRGB(x, y);
        return ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3;
    }
}
