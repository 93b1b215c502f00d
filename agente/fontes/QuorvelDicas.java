import java.util.List;
import org.lwjgl.input.Mouse;
import org.lwjgl.opengl.GL11;

/** Item tooltips that fit the screen: scaled down when too large, kept inside, scrolled by the wheel. */
public final class QuorvelDicas {
    public static final float ESCALA_MIN = 0.5F;
    static String ultima;
    static int desloc;
    static boolean empurrou;
    static long vistaEm = Long.MIN_VALUE / 2;

    private QuorvelDicas() {
    }

    /**
     * Where the game would put a tooltip of w x h at the pointer, and where it goes instead:
     * {game x, game y, place x, place y, scale}.
     */
    static float[] lugar(int w, int h, int x, int y, int W, int H) {
        int tx = x + 12, ty = y - 12;
        if (tx + w > W) tx -= 28 + w;
        if (ty + h + 6 > H) ty = H - h - 6;
        float s = Math.min(1.0F, Math.min((W - 8.0F) / (w + 8), (H - 8.0F) / (h + 8)));
        s = Math.max(ESCALA_MIN, s);
        float px = tx, py = ty;
        if (s < 1.0F || tx - 4 < 0 || ty - 4 < 0 || tx + w + 4 > W || ty + h + 4 > H) {
            px = Math.max(4.0F, Math.min(px, W - 4 - s * w));
            py = Math.max(4.0F, Math.min(py, H - 4 - s * h));
        }
        return new float[] {tx, ty, px, py, s};
    }

    /** Height of a tooltip of n lines, as the game draws it. */
    static int altura(int linhas) {
        return 8 + (linhas > 1 ? 2 + 10 * (linhas - 1) : 0);
    }

    /** How far the scroll offset may go either way for a tooltip of scaled height sh. */
    static int limiteRolagem(float sh, int H) {
        return (int) (Math.max(0.0F, sh + 8 - H) + 16);
    }

    /** The offset after the wheel moved by roda (positive up), kept within the limit. */
    static int rolar(int antes, int roda, int limite) {
        if (roda == 0) return antes;
        int entalhes = Math.abs(roda) >= 120 ? roda / 120 : Integer.signum(roda);
        return Math.max(-limite, Math.min(limite, antes - 12 * entalhes));
    }

    /** Hook 28, before the game draws a tooltip. */
    public static void inicio(List<?> linhas, ayl tela, int x, int y) {
        // A tooltip that ended in an exception never reached fim.
        if (empurrou) GL11.glPopMatrix();
        empurrou = false;
        try {
            if (linhas == null || linhas.isEmpty() || tela == null || tela.m == null) return;
            awv fonte = tela.m;
            int w = 0;
            for (int i = 0, n = linhas.size(); i < n; i++) w = Math.max(w, fonte.a(String.valueOf(linhas.get(i))));
            int h = altura(linhas.size());
            int W = tela.h, H = tela.i;
            float[] l = lugar(w, h, x, y, W, H);
            float s = l[4];
            if (QuorvelConfig.ligado("dicas_rolagem")) {
                String chave = linhas.get(0) + "|" + linhas.size();
                long agora = QuorvelHud.agora();
                boolean nova = !chave.equals(ultima);
                if (nova) {
                    ultima = chave;
                    desloc = 0;
                }
                // The wheel counts from when the tooltip shows: turns made elsewhere are dropped.
                int roda = Mouse.getDWheel();
                if (nova || agora - vistaEm > 250) roda = 0;
                vistaEm = agora;
                desloc = rolar(desloc, roda, limiteRolagem(s * h, H));
            } else {
                ultima = null;
                desloc = 0;
            }
            float dx = l[2] - s * l[0], dy = l[3] - s * l[1] + desloc;
            if (s >= 1.0F && dx == 0.0F && dy == 0.0F) return;
            GL11.glPushMatrix();
            empurrou = true;
            GL11.glTranslatef(dx, dy, 0.0F);
            if (s < 1.0F) GL11.glScalef(s, s, 1.0F);
        } catch (Throwable t) {
            if (empurrou) GL11.glPopMatrix();
            empurrou = false;
        }
    }

    /** Hook 28, after the game drew it. */
    public static void fim() {
        if (empurrou) GL11.glPopMatrix();
        empurrou = false;
    }
}
