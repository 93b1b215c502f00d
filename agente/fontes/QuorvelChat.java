import java.util.List;
import org.lwjgl.opengl.GL11;

/**
 * Mentions of the own nick and the sender's head beside chat lines. A message from a known
 * sender carries a hidden 12-character prefix naming a slot of the sender table; the line
 * drawing reads it back and draws the head.
 */
public final class QuorvelChat {
    /** Start of the hidden head marker: three resets, then two colour codes with the slot. */
    public static final String MARCA = "\u00a7r\u00a7r\u00a7r";
    static final int TAMANHO_MARCA = 12;
    private static final int GL_BLEND = 3042;

    static final String[] nicks = new String[256];
    static int proximo;
    static long somEm = Long.MIN_VALUE / 2;

    private QuorvelChat() {
    }

    /** Marks a received chat message: the mention highlight and sound, and the head marker. */
    public static String marcar(String mensagem) {
        if (mensagem == null) return null;
        try {
            boolean mencao = QuorvelConfig.ligado("mencao"), cabecas = QuorvelConfig.ligado("cabecas_chat");
            if (!mencao && !cabecas) return mensagem;
            net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
            if (jogo == null || jogo.g == null) return mensagem;
            String plano = semCodigos(mensagem);
            int fim = fimDoRemetente(plano);
            String remetente = fim < 0 ? null : remetente(jogo, plano.substring(0, fim));
            String texto = mensagem;
            String eu = jogo.g.bS;
            if (mencao && remetente != null && eu != null && eu.length() >= 3 && !remetente.equalsIgnoreCase(eu)
                    && palavra(plano, eu, fim, false) >= 0) {
                texto = "\u00a76\u00a7l\u00bb\u00a7r " + destacar(texto, eu);
                long agora = QuorvelHud.agora();
                if (agora - somEm > 1500) {
                    somEm = agora;
                    QuorvelAvisos.som(jogo, "random.orb", 0.8F);
                }
            }
            if (cabecas && remetente != null) texto = marca(vaga(remetente)) + texto;
            return texto;
        } catch (Throwable t) {
            return mensagem;
        }
    }

    /** The text without formatting codes (a section sign and the character after it). */
    static String semCodigos(String s) {
        if (s.indexOf('\u00a7') < 0) return s;
        StringBuilder sb = new StringBuilder(s.length());
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\u00a7') i++;
            else sb.append(c);
        }
        return sb.toString();
    }

    /** Where the sender part of a plain message ends (the first ": " or "> "), or -1 without one. */
    static int fimDoRemetente(String plano) {
        int a = plano.indexOf(": "), b = plano.indexOf("> ");
        int p = a < 0 ? b : b < 0 ? a : Math.min(a, b);
        return p >= 1 && p <= 47 ? p : -1;
    }

    /** The longest player-list name (3 characters or more) that is a whole word of the sender part. */
    static String remetente(net.minecraft.client.Minecraft jogo, String parte) {
        bdk rede = jogo.g.a;
        List<?> lista = rede == null ? null : rede.c;
        if (lista == null) return null;
        String melhor = null;
        for (int i = 0, n = lista.size(); i < n; i++) {
            Object e = lista.get(i);
            if (e == null) continue;
            QuorvelHud.Campos c = QuorvelHud.Campos.de(e.getClass());
            if (c.nome == null) continue;
            Object v;
            try {
                v = c.nome.get(e);
            } catch (IllegalAccessException x) {
                return null;
            }
            if (!(v instanceof String)) continue;
            String nome = semCodigos((String) v);
            if (nome.length() < 3 || (melhor != null && nome.length() <= melhor.length())) continue;
            if (palavra(parte, nome, 0, false) >= 0) melhor = nome;
        }
        return melhor;
    }

    private static boolean letra(char c) {
        return Character.isLetterOrDigit(c) || c == '_';
    }

    /**
     * The first whole-word occurrence of the name in s from index de on (ignoring case), or -1.
     * With codigos, s still holds formatting codes: an occurrence right after a section sign is
     * none, and a code just before the name is no letter of a word.
     */
    static int palavra(String s, String nome, int de, boolean codigos) {
        int m = nome.length();
        if (m == 0) return -1;
        for (int i = Math.max(0, de); i + m <= s.length(); i++) {
            if (!s.regionMatches(true, i, nome, 0, m)) continue;
            if (i > 0) {
                char antes = s.charAt(i - 1);
                if (codigos && antes == '\u00a7') continue;
                boolean codigo = codigos && i > 1 && s.charAt(i - 2) == '\u00a7';
                if (letra(antes) && !codigo) continue;
            }
            int j = i + m;
            if (j < s.length() && letra(s.charAt(j))) continue;
            return i;
        }
        return -1;
    }

    /** Every whole-word occurrence of the name wrapped in bold yellow. */
    static String destacar(String s, String nome) {
        StringBuilder sb = null;
        int de = 0, i;
        while ((i = palavra(s, nome, de, true)) >= 0) {
            if (sb == null) sb = new StringBuilder(s.length() + 16);
            sb.append(s, de, i).append("\u00a7e\u00a7l").append(s, i, i + nome.length()).append("\u00a7r");
            de = i + nome.length();
        }
        if (sb == null) return s;
        return sb.append(s, de, s.length()).toString();
    }

    /** The sender's slot; a new name takes the next one, reused after 256 senders. */
    static int vaga(String nome) {
        for (int i = 0; i < nicks.length; i++)
            if (nome.equals(nicks[i])) return i;
        int i = proximo;
        nicks[i] = nome;
        proximo = (i + 1) % nicks.length;
        return i;
    }

    static String marca(int vaga) {
        return MARCA + "\u00a7" + Character.forDigit(vaga / 16, 16) + "\u00a7" + Character.forDigit(vaga % 16, 16)
                + "\u00a7r";
    }

    /** The slot a line's head marker names, or -1 when the line carries none. */
    static int vagaDaLinha(String s) {
        if (s == null || s.length() < TAMANHO_MARCA || !s.startsWith(MARCA)) return -1;
        int a = hex(s.charAt(7)), b = hex(s.charAt(9));
        if (a < 0 || b < 0 || s.charAt(6) != '\u00a7' || s.charAt(8) != '\u00a7') return -1;
        return a * 16 + b;
    }

    /** An ASCII hex digit's value, else -1 (other scripts' digits are text). */
    private static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    /** Hook 30: one chat line; a marked line gets its sender's head and the text beside it. */
    public static int linha(awv fonte, String texto, int x, int y, int cor) {
        int vaga = vagaDaLinha(texto);
        if (vaga < 0) return fonte.a(texto, x, y, cor);
        String resto = texto.substring(TAMANHO_MARCA);
        String nome = nicks[vaga];
        if (nome == null || !QuorvelConfig.ligado("cabecas_chat")) return fonte.a(resto, x, y, cor);
        try {
            cabeca(nome, x, y, cor);
        } catch (Throwable t) {
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            return fonte.a(resto, x, y, cor);
        }
        return fonte.a(resto, x + 10, y, cor);
    }

    /** The face and hat of the sender's skin (or the game's default one), 8 x 8 at the line's place. */
    private static void cabeca(String nome, int x, int y, int cor) {
        net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
        bgd t = bgd.a;
        float alfa = (cor >>> 24) / 255.0F;
        if (alfa <= 0.02F) alfa = 1.0F;
        boolean mistura = GL11.glIsEnabled(GL_BLEND);
        boolean desenhando = false;
        try {
            int[] skin = QuorvelSkins.cabeca(jogo, nome);
            float h;
            if (skin != null) {
                jogo.p.c(skin[0]);
                h = skin[1];
            } else {
                jogo.p.b("/mob/char.png");
                h = 32.0F;
            }
            if (!mistura) GL11.glEnable(GL_BLEND);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, alfa);
            t.b();
            desenhando = true;
            quadrado(t, x, y, 8.0F / 64, 16.0F / 64, 8.0F / h, 16.0F / h);
            quadrado(t, x, y, 40.0F / 64, 48.0F / 64, 8.0F / h, 16.0F / h);
            desenhando = false;
            t.a();
        } finally {
            if (desenhando) t.a();
            if (!mistura) GL11.glDisable(GL_BLEND);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            if (jogo != null) QuorvelHolo.texturaVelha(jogo.p);
        }
    }

    private static void quadrado(bgd t, int x, int y, float u0, float u1, float v0, float v1) {
        t.a(x, y, 0.0, u0, v0);
        t.a(x, y + 8, 0.0, u0, v1);
        t.a(x + 8, y + 8, 0.0, u1, v1);
        t.a(x + 8, y, 0.0, u1, v0);
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        java.util.Arrays.fill(nicks, null);
        proximo = 0;
        somEm = Long.MIN_VALUE / 2;
    }
}
