import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.lwjgl.opengl.GL11;

/**
 * Small changes to the game's own interface: the low-health edge, the block outline, an own
 * crosshair, name tags, the scoreboard without numbers and compact chat. Every tweak falls back
 * to the game's behaviour when it fails.
 */
public final class QuorvelInterface {
    /** The selectable colours by index, named by the settings screen: Preto, Branco, Vermelho, Ciano, Amarelo, Verde, Roxo. */
    public static final int[] CORES = {0x000000, 0xFFFFFF, 0xFF4040, 0x40E0FF, 0xFFE040, 0x50FF50, 0xC060FF};

    static final boolean DEBUG = System.getProperty("quorvel.debug") != null;
    static long avisado = Long.MIN_VALUE / 2;

    // Compact chat: the last message received, the text shown for it and how many times it came.
    static String ultimo, ultimoMostrado;
    static int vezes;
    // The game chat's message list and drawn-line list, private in the game.
    private static Field c, d;
    private static final Map<Class<?>, Field> TEXTOS = new HashMap<Class<?>, Field>();

    private static final int GL_CULL_FACE = 2884, GL_ALPHA_TEST = 3008, GL_BLEND = 3042, GL_TEXTURE_2D = 3553;
    private static final int GL_SMOOTH = 7425, GL_FLAT = 7424, GL_QUADS = 7, GL_LINE_LOOP = 2;
    private static final int GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771;

    private QuorvelInterface() {
    }

    static int cor(int indice) {
        return CORES[Math.max(0, Math.min(CORES.length - 1, indice))];
    }

    // Name tags.

    /** Hook 27: the tag's background box, lighter with the module on. */
    public static void fundoNome(bgd tess, float r, float g, float b, float a) {
        tess.a(r, g, b, QuorvelConfig.ligado("nomes") ? 0.42F : a);
    }

    /** Hook 27: the name's opaque pass gets a shadow with the module on. */
    public static int textoNome(awv fonte, String texto, int x, int y, int cor) {
        if (cor == -1 && QuorvelConfig.ligado("nomes")) return fonte.a(texto, x, y, cor);
        return fonte.b(texto, x, y, cor);
    }

    // Scoreboard.

    /** Hook 36: every sidebar text without its trailing score, as (: )?§c-?[0-9]+$ would cut it. */
    public static String placar(String texto) {
        if (texto == null || !QuorvelConfig.ligado("placar_limpo")) return texto;
        return semPontos(texto);
    }

    static String semPontos(String s) {
        int i = s.length();
        while (i > 0 && s.charAt(i - 1) >= '0' && s.charAt(i - 1) <= '9') i--;
        if (i == s.length()) return s;
        if (i > 0 && s.charAt(i - 1) == '-') i--;
        if (i < 2 || s.charAt(i - 2) != '\u00a7' || s.charAt(i - 1) != 'c') return s;
        i -= 2;
        if (i >= 2 && s.charAt(i - 2) == ':' && s.charAt(i - 1) == ' ') i -= 2;
        return s.substring(0, i);
    }

    // Compact chat.

    /** Hook 37: each message before the game adds it; a repeat of the last replaces its lines with " (xN)". */
    public static String chat(awh chat, String mensagem, int id, boolean atualizar) {
        if (atualizar || mensagem == null) return mensagem;
        try {
            if (!QuorvelConfig.ligado("chat_compacto") || id != 0) {
                ultimo = ultimoMostrado = null;
                return QuorvelChat.marcar(mensagem);
            }
            if (mensagem.equals(ultimo) && ultimoMostrado != null && recolher(chat)) {
                vezes++;
                return ultimoMostrado = QuorvelChat.marcar(mensagem + " \u00a77(x" + vezes + ")");
            }
            ultimo = mensagem;
            vezes = 1;
            return ultimoMostrado = QuorvelChat.marcar(mensagem);
        } catch (Throwable t) {
            ultimo = ultimoMostrado = null;
            return mensagem;
        }
    }

    // The chat's two lists are private in the game: reached by reflection, looked up once.
    private static void camposDoChat() throws NoSuchFieldException {
        if (c != null) return;
        Field fc = awh.class.getDeclaredField("c"), fd = awh.class.getDeclaredField("d");
        fc.setAccessible(true);
        fd.setAccessible(true);
        d = fd;
        c = fc;
    }

    /** Every chat message, newest first. */
    static List<?> mensagensDoChat(awh chat) throws Exception {
        camposDoChat();
        return (List<?>) c.get(chat);
    }

    /** The chat's lines as drawn, newest first. */
    static List<?> linhasDoChat(awh chat) throws Exception {
        camposDoChat();
        return (List<?>) d.get(chat);
    }

    /** Removes the last shown message's drawn lines and entry; false when they are not where expected. */
    private static boolean recolher(awh chat) throws Exception {
        List<?> mensagens = mensagensDoChat(chat), linhas = linhasDoChat(chat);
        int largura = (int) Math.floor(chat.f() / chat.h());
        // The game's own font; the chat's reference to the game is private in the game.
        int n = net.minecraft.client.Minecraft.x().q.c(ultimoMostrado, largura).size();
        if (n < 1 || linhas.size() < n) return false;
        String primeira = texto(linhas.get(n - 1));
        if (primeira == null || !ultimoMostrado.startsWith(primeira)) return false;
        for (int k = 0; k < n; k++) linhas.remove(0);
        if (!mensagens.isEmpty() && ultimoMostrado.trim().equals(texto(mensagens.get(0)))) mensagens.remove(0);
        return true;
    }

    /** A chat line's text: its first text field. */
    private static String texto(Object linha) throws IllegalAccessException {
        if (linha == null) return null;
        Class<?> k = linha.getClass();
        Field f = TEXTOS.get(k);
        if (f == null && !TEXTOS.containsKey(k)) {
            for (Field x : k.getDeclaredFields()) {
                if (!Modifier.isStatic(x.getModifiers()) && x.getType() == String.class) {
                    x.setAccessible(true);
                    f = x;
                    break;
                }
            }
            TEXTOS.put(k, f);
        }
        return f == null ? null : (String) f.get(linha);
    }

    // Block outline.

    /** Hook 38: the outline in the chosen colour. */
    public static void corContorno(float r, float g, float b, float a) {
        if (!QuorvelConfig.ligado("contorno")) {
            GL11.glColor4f(r, g, b, a);
            return;
        }
        int k = cor(QuorvelConfig.contornoCor);
        GL11.glColor4f((k >> 16 & 255) / 255.0F, (k >> 8 & 255) / 255.0F, (k & 255) / 255.0F, k == 0 ? 0.75F : 0.85F);
    }

    /** Hook 38: a thicker outline. */
    public static void larguraContorno(float largura) {
        GL11.glLineWidth(QuorvelConfig.ligado("contorno") ? Math.max(3.0F, largura) : largura);
    }

    // Crosshair.

    /** The rectangles of each crosshair style, relative to the centre: x0, y0, x1, y1. */
    private static final float[] BRACOS = {
            -5.5F, -0.5F, -1.5F, 0.5F, 1.5F, -0.5F, 5.5F, 0.5F, -0.5F, -5.5F, 0.5F, -1.5F, -0.5F, 1.5F, 0.5F, 5.5F};
    private static final float[] PONTO = {-0.5F, -0.5F, 0.5F, 0.5F};
    static final int PONTOS_DO_CIRCULO = 24;
    private static final float[] CIRCULO = new float[2 * PONTOS_DO_CIRCULO];

    static {
        for (int i = 0; i < PONTOS_DO_CIRCULO; i++) {
            double a = 2 * Math.PI * i / PONTOS_DO_CIRCULO;
            CIRCULO[2 * i] = 4.0F * (float) Math.cos(a);
            CIRCULO[2 * i + 1] = 4.0F * (float) Math.sin(a);
        }
    }

    /** Hook 39: the own crosshair in place of the game's. */
    public static void mira(awx gui, int x, int y, int u, int v, int largura, int altura) {
        if (!QuorvelConfig.ligado("mira")) {
            gui.b(x, y, u, v, largura, altura);
            return;
        }
        float cx = x + 7.5F, cy = y + 7.5F;
        int estilo = Math.max(0, Math.min(3, QuorvelConfig.miraEstilo));
        int k = cor(QuorvelConfig.miraCor);
        int contorno = k == 0 ? 0xFFFFFF : 0x000000;
        boolean mistura = GL11.glIsEnabled(GL_BLEND);
        boolean aberto = false, falhou = false;
        try {
            GL11.glDisable(GL_TEXTURE_2D);
            GL11.glDepthMask(false);
            if (!mistura) GL11.glEnable(GL_BLEND);
            GL11.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            for (int passo = 0; passo < 2; passo++) {
                float e = passo == 0 ? 0.5F : 0.0F;
                cor(passo == 0 ? contorno : k, passo == 0 ? 0.55F : 0.95F);
                GL11.glBegin(GL_QUADS);
                aberto = true;
                if (estilo <= 1) retangulos(BRACOS, cx, cy, e);
                if (estilo >= 1) retangulos(PONTO, cx, cy, e);
                aberto = false;
                GL11.glEnd();
                if (estilo == 3) {
                    GL11.glLineWidth(passo == 0 ? 3.0F : 1.5F);
                    GL11.glBegin(GL_LINE_LOOP);
                    aberto = true;
                    for (int i = 0; i < CIRCULO.length; i += 2) GL11.glVertex2f(cx + CIRCULO[i], cy + CIRCULO[i + 1]);
                    aberto = false;
                    GL11.glEnd();
                    GL11.glLineWidth(1.0F);
                }
            }
        } catch (Throwable t) {
            falhou = true;
            if (aberto) GL11.glEnd();
            GL11.glLineWidth(1.0F);
        } finally {
            if (!mistura) GL11.glDisable(GL_BLEND);
            GL11.glDepthMask(true);
            GL11.glEnable(GL_TEXTURE_2D);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
        }
        if (falhou) gui.b(x, y, u, v, largura, altura);
    }

    private static void cor(int rgb, float alfa) {
        GL11.glColor4f((rgb >> 16 & 255) / 255.0F, (rgb >> 8 & 255) / 255.0F, (rgb & 255) / 255.0F, alfa);
    }

    private static void retangulos(float[] r, float cx, float cy, float e) {
        for (int i = 0; i < r.length; i += 4) {
            float x0 = cx + r[i] - e, y0 = cy + r[i + 1] - e, x1 = cx + r[i + 2] + e, y1 = cy + r[i + 3] + e;
            GL11.glVertex2f(x0, y0);
            GL11.glVertex2f(x0, y1);
            GL11.glVertex2f(x1, y1);
            GL11.glVertex2f(x1, y0);
        }
    }

    // Low-health edge.

    /** Opacity of the edge at health h (half hearts) and time t (ms); 0 outside 1..6. */
    static float alfaVinheta(int h, long t) {
        if (h < 1 || h > 6) return 0.0F;
        float k = (7 - h) / 6.0F;
        double pulso = 0.75 + 0.25 * Math.sin(t / (h <= 2 ? 120.0 : 220.0));
        return (float) (Math.min(0.75F, 0.30F + 0.45F * k) * pulso);
    }

    /** Width of the edge band at health h on a W x H screen. */
    static float faixaVinheta(int h, int largura, int altura) {
        float k = (7 - h) / 6.0F;
        return Math.min(largura, altura) * (0.16F + 0.10F * k);
    }

    /** Hook 39, under the hotbar: a pulsing red edge at low health. */
    public static void vinheta(net.minecraft.client.Minecraft jogo, int largura, int altura) {
        try {
            if (!QuorvelConfig.ligado("vinheta") || jogo == null || jogo.g == null || jogo.b == null || !jogo.b.b())
                return;
            int h = jogo.g.aX();
            long agora = QuorvelHud.agora();
            if (DEBUG && agora - avisado > 3000) {
                avisado = agora;
                System.out.println("[QuorvelCliente] vinheta: vida " + h);
            }
            float alfa = alfaVinheta(h, agora);
            if (alfa <= 0.0F) return;
            borda(largura, altura, faixaVinheta(h, largura, altura), alfa);
        } catch (Throwable t) {
            if (DEBUG) System.err.println("[QuorvelCliente] vinheta: " + t);
        }
    }

    private static void borda(float W, float H, float t, float alfa) {
        boolean cull = GL11.glIsEnabled(GL_CULL_FACE);
        boolean aberto = false;
        try {
            GL11.glDisable(GL_CULL_FACE);
            GL11.glDepthMask(false);
            GL11.glDisable(GL_TEXTURE_2D);
            GL11.glDisable(GL_ALPHA_TEST);
            GL11.glEnable(GL_BLEND);
            GL11.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            GL11.glShadeModel(GL_SMOOTH);
            GL11.glBegin(GL_QUADS);
            aberto = true;
            faixa(alfa, 0, 0, W, 0, W - t, t, t, t);
            faixa(alfa, 0, H, W, H, W - t, H - t, t, H - t);
            faixa(alfa, 0, 0, 0, H, t, H - t, t, t);
            faixa(alfa, W, 0, W, H, W - t, H - t, W - t, t);
            aberto = false;
            GL11.glEnd();
        } finally {
            if (aberto) GL11.glEnd();
            GL11.glShadeModel(GL_FLAT);
            GL11.glDepthMask(true);
            if (cull) GL11.glEnable(GL_CULL_FACE);
            GL11.glEnable(GL_ALPHA_TEST);
            GL11.glEnable(GL_TEXTURE_2D);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
        }
    }

    /** One band: two outer corners in red at the edge's opacity, two inner ones clear. */
    private static void faixa(
            float alfa, float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
        GL11.glColor4f(0.75F, 0.0F, 0.0F, alfa);
        GL11.glVertex2f(ax, ay);
        GL11.glVertex2f(bx, by);
        GL11.glColor4f(0.75F, 0.0F, 0.0F, 0.0F);
        GL11.glVertex2f(cx, cy);
        GL11.glVertex2f(dx, dy);
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        ultimo = ultimoMostrado = null;
        vezes = 0;
        avisado = Long.MIN_VALUE / 2;
    }
}
