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

    // Compact chat: the last message received, the text shown for it and how many times it came.
    static String ultimo, ultimoMostrado;
    static int vezes;
    // The game chat's message list and drawn-line list, private in the game.
    private static Field c, d;
    private static final Map<Class<?>, Field> TEXTOS = new HashMap<Class<?>, Field>();

    private QuorvelInterface() {
    }

    static int cor(int indice) {
        return CORES[Math.max(0, Math.min(CORES.length - 1, indice))];
    }

    /** Name tags with background: the box colour. */
    public static void fundoNome(bgd tess, float r, float g, float b, float a) {
        tess.a(r, g, b, a);
    }

    /** Name tags with background: the text. */
    public static int textoNome(awv fonte, String texto, int x, int y, int cor) {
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

    /** Removes the last shown message's drawn lines and entry; false when they are not where expected. */
    private static boolean recolher(awh chat) throws Exception {
        if (c == null) {
            Field fc = awh.class.getDeclaredField("c"), fd = awh.class.getDeclaredField("d");
            fc.setAccessible(true);
            fd.setAccessible(true);
            c = fc;
            d = fd;
        }
        List<?> mensagens = (List<?>) c.get(chat), linhas = (List<?>) d.get(chat);
        int largura = (int) Math.floor(chat.f() / chat.h());
        int n = chat.a.q.c(ultimoMostrado, largura).size();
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

    /** Block outline colour. */
    public static void corContorno(float r, float g, float b, float a) {
        GL11.glColor4f(r, g, b, a);
    }

    /** Block outline width. */
    public static void larguraContorno(float largura) {
        GL11.glLineWidth(largura);
    }

    /** Own crosshair. */
    public static void mira(awx gui, int x, int y, int u, int v, int largura, int altura) {
        gui.b(x, y, u, v, largura, altura);
    }

    /** Low-health warning at the screen's edge. */
    public static void vinheta(net.minecraft.client.Minecraft jogo, int largura, int altura) {
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        ultimo = ultimoMostrado = null;
        vezes = 0;
    }
}
