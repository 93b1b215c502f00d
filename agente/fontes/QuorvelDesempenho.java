import java.io.IOException;
import java.net.HttpURLConnection;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.LongSupplier;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/**
 * Performance tweaks reached from the game's hooks: skin and cape download limits, the
 * animation, shadow, item-copy and name-tag switches, frame pacing and the frame-time graph.
 */
public final class QuorvelDesempenho {
    /** How long a failed download address is not tried again. */
    static final long ESPERA_FALHA = 600000;
    static final int MAX_FALHAS = 2000;
    static final int AMOSTRAS = 180;
    static final int VERDE = 0xFF3FD24A, AMARELO = 0xFFF0C030, VERMELHO = 0xFFE0403A;

    /** Download address to the time (ms) of its last failure; written by the download threads. */
    static final Map<String, Long> falhou = new ConcurrentHashMap<String, Long>();
    /** Frame times in microseconds, circular. */
    static final int[] tempos = new int[AMOSTRAS];
    static int pos;
    static long ultimo;
    static LongSupplier nanos = System::nanoTime;

    private QuorvelDesempenho() {
    }

    /** Frame swap: optional wait for the card, then the frame's time into the graph. */
    public static void atualizarTela() {
        if (QuorvelConfig.ligado("fps_suave")) GL11.glFinish();
        Display.update();
        long agora = nanos.getAsLong();
        if (ultimo != 0) {
            tempos[pos] = (int) Math.min(Integer.MAX_VALUE, (agora - ultimo) / 1000);
            pos = (pos + 1) % AMOSTRAS;
        }
        ultimo = agora;
    }

    /** The colour of a frame time's bar. */
    static int corDoTempo(int us) {
        return us <= 16700 ? VERDE : us <= 33400 ? AMARELO : VERMELHO;
    }

    /** The frame-time graph in the bottom-left corner, oldest frame first. */
    public static void lagometro(net.minecraft.client.Minecraft jogo, int largura, int altura) {
        if (!QuorvelConfig.ligado("lagometro")) return;
        int x = 2, y = altura - 30;
        awx.a(x - 1, y - 34, x + 181, y + 1, 0x60000000);
        for (int i = 0; i < AMOSTRAS; i++) {
            int t = tempos[(pos + i) % AMOSTRAS];
            if (t <= 0) continue;
            int alto = Math.min(33, t / 2000);
            awx.a(x + i, y - alto, x + i + 1, y, corDoTempo(t));
        }
        awx.a(x, y - 8, x + 180, y - 7, 0x80FFFFFF);
        int recente = tempos[(pos + AMOSTRAS - 1) % AMOSTRAS];
        jogo.q.a(String.format(Locale.ROOT, "%.1f ms", recente / 1000.0F), x + 2, y - 44, 0xFFFFFF);
    }

    /** NPCs download nothing; an address that failed recently is not tried again. */
    public static void antesDeBaixar(mp entidade) {
        try {
            if (QuorvelVisual.ehNpc(entidade)) {
                entidade.cv = null;
                entidade.cw = null;
                return;
            }
            long agora = QuorvelHud.agora();
            entidade.cv = aindaTentar(entidade.cv, agora);
            entidade.cw = aindaTentar(entidade.cw, agora);
        } catch (Throwable ignorado) {
            // The game downloads as it would without the agent.
        }
    }

    private static String aindaTentar(String endereco, long agora) {
        if (endereco == null) return null;
        Long quando = falhou.get(endereco);
        if (quando == null) return endereco;
        if (agora - quando < ESPERA_FALHA) return null;
        falhou.remove(endereco, quando);
        return endereco;
    }

    /** Marks the address failed now; true when it had no mark before. */
    static boolean marcar(String endereco) {
        if (endereco == null) return false;
        if (falhou.size() > MAX_FALHAS) falhou.clear();
        return falhou.put(endereco, QuorvelHud.agora()) == null;
    }

    public static void conectar(HttpURLConnection conexao) throws IOException {
        conexao.setConnectTimeout(4000);
        conexao.setReadTimeout(6000);
        conexao.connect();
    }

    public static int codigo(HttpURLConnection conexao) throws IOException {
        int codigo = conexao.getResponseCode();
        if (codigo >= 400 && codigo <= 499) marcar(conexao.getURL().toString());
        return codigo;
    }

    public static void falhou(Throwable erro, String endereco) {
        if (marcar(endereco)) {
            System.out.println(
                    "[QuorvelCliente] skin/capa nao baixou (" + erro.getClass().getSimpleName() + "): " + endereco);
        }
    }

    public static void animar(bil textura) {
        String nome = textura.i();
        if (nome != null) {
            if (nome.startsWith("water")) {
                if (!QuorvelConfig.ligado("anim_agua")) return;
            } else if (nome.startsWith("lava")) {
                if (!QuorvelConfig.ligado("anim_lava")) return;
            } else if (nome.startsWith("fire")) {
                if (!QuorvelConfig.ligado("anim_fogo")) return;
            } else if (nome.startsWith("portal") && !QuorvelConfig.ligado("anim_portal")) {
                return;
            }
        }
        textura.l();
    }

    public static boolean sombras(boolean valor) {
        return valor && QuorvelConfig.ligado("sombras");
    }

    public static int copias(int valor) {
        return QuorvelConfig.ligado("itens_rapidos") ? 1 : valor;
    }

    public static int distNome(int valor) {
        int d = QuorvelConfig.distNomes;
        return d > 0 && d < valor ? d : valor;
    }
}
