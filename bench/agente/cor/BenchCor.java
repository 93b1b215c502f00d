import java.io.File;
import java.util.Arrays;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.DisplayMode;
import org.lwjgl.opengl.GL11;

/**
 * The colour-and-contrast pass and the menu blur in a real 1920 x 1080 window under Mesa, next
 * to the same frame without them: milliseconds per frame (scene, pass, glFinish and swap),
 * median and 95th percentile, the three kinds of frame interleaved in one run.
 *
 *   bench/agente/cor/medir.sh [build] [frames]
 */
public final class BenchCor {
    static final int W = 1920, H = 1080;

    private BenchCor() {
    }

    public static void main(String[] args) throws Exception {
        System.setProperty("quorvel.pasta", args[1]);
        String n = System.getenv("QUORVEL_QUADROS");
        int quadros = n == null ? 300 : Integer.parseInt(n);
        net.minecraft.client.Minecraft.an = new File(args[1]);
        Display.setDisplayMode(new DisplayMode(W, H));
        net.minecraft.client.Minecraft jogo = new net.minecraft.client.Minecraft();
        jogo.c = W;
        jogo.d = H;
        // Through the hook: the window with the settings' antialiasing, as the game makes it.
        jogo.a();
        for (String m : QuorvelConfig.MODULOS) QuorvelConfig.definirModulo(m, false);
        QuorvelConfig.definirModulo("cor", true);
        QuorvelConfig.definirModulo("desfoque", true);
        QuorvelConfig.corIntensidade = 2;
        axr tela = new axr();
        tela.h = W / 2;
        tela.i = H / 2;
        String[] nomes = {"sem passe (referencia)", "cor e contraste", "desfoque do menu"};
        double[][] ms = new double[3][quadros];
        for (int i = -30; i < quadros; i++) {
            for (int k = 0; k < 3; k++) {
                long t0 = System.nanoTime();
                cena(i);
                if (k == 1) QuorvelCor.aplicar();
                if (k == 2) QuorvelVisual.fundoMenu(tela);
                GL11.glFinish();
                Display.update();
                if (i >= 0) ms[k][i] = (System.nanoTime() - t0) / 1e6;
            }
        }
        if (QuorvelCor.falhou || QuorvelVisual.desfoqueFalhou) throw new IllegalStateException("um passe se desligou");
        System.out.printf("%dx%d, antialiasing %dx, %d quadros de cada, intercalados%n", W, H,
                QuorvelVisual.amostrasAtivas, quadros);
        double base = 0;
        for (int k = 0; k < 3; k++) {
            double[] v = ms[k].clone();
            Arrays.sort(v);
            double med = v[v.length / 2], p95 = v[(int) (v.length * 0.95)];
            if (k == 0) base = med;
            System.out.printf("%-24s mediana %7.2f ms  p95 %7.2f ms%s%n", nomes[k], med, p95,
                    k == 0 ? "" : String.format("  (+%.2f ms)", med - base));
        }
        Display.destroy();
    }

    /** A full-screen scene that changes every frame: coloured quads over the whole window. */
    private static void cena(int n) {
        GL11.glViewport(0, 0, W, H);
        GL11.glClearColor(0.32F, 0.45F, 0.30F, 1.0F);
        GL11.glClear(GL11.GL_COLOR_BUFFER_BIT | GL11.GL_DEPTH_BUFFER_BIT);
        GL11.glMatrixMode(GL11.GL_PROJECTION);
        GL11.glLoadIdentity();
        GL11.glOrtho(0, W, H, 0, -1, 1);
        GL11.glMatrixMode(GL11.GL_MODELVIEW);
        GL11.glLoadIdentity();
        GL11.glDisable(GL11.GL_TEXTURE_2D);
        GL11.glBegin(GL11.GL_QUADS);
        for (int y = 0; y < H; y += 60) {
            for (int x = 0; x < W; x += 60) {
                int c = java.awt.Color.HSBtoRGB(((x + y + n * 7) % 1980) / 1980F, 0.5F, 0.75F);
                GL11.glColor3f((c >> 16 & 255) / 255F, (c >> 8 & 255) / 255F, (c & 255) / 255F);
                GL11.glVertex2f(x, y);
                GL11.glVertex2f(x, y + 58);
                GL11.glVertex2f(x + 58, y + 58);
                GL11.glVertex2f(x + 58, y);
            }
        }
        GL11.glEnd();
    }
}
