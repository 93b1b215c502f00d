import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.net.HttpURLConnection;
import java.net.URL;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/** Download limits and marks on a fake clock, the frame-time graph, animations and the per-draw answers. */
public class QuorvelDesempenhoTest {
    static long agora = 10_000_000;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("desempenho", () -> agora);
    }

    @Before
    public void limpo() {
        QuorvelDesempenho.falhou.clear();
        Arrays.fill(QuorvelDesempenho.tempos, 0);
        QuorvelDesempenho.pos = 0;
        QuorvelDesempenho.ultimo = 0;
        BancadaInterface.modulosPadrao();
        teste.Registro.tirar();
    }

    /** A connection that answers a fixed status; nothing is opened. */
    static HttpURLConnection conexao(String endereco, final int status) throws IOException {
        return new HttpURLConnection(new URL(endereco)) {
            @Override
            public int getResponseCode() {
                return status;
            }

            @Override
            public void connect() {
            }

            @Override
            public void disconnect() {
            }

            @Override
            public boolean usingProxy() {
                return false;
            }
        };
    }

    @Test
    public void marcasDeFalhaDuram600000msENpcsNaoBaixam() throws Exception {
        String pele = "http://127.0.0.1/pele.png", capa = "http://127.0.0.1/capa.png";
        String s = QuorvelVisualTest.saida(() -> {
            QuorvelDesempenho.falhou(new IOException("x"), capa);
            QuorvelDesempenho.falhou(new java.net.SocketTimeoutException("y"), capa);
        });
        assertEquals("[QuorvelCliente] skin/capa nao baixou (IOException): " + capa + "|", s);
        // 404 marks, 200 and 500 do not; the status comes back unchanged.
        // {status, marked}
        int[][] status = {{200, 0}, {500, 0}, {399, 0}, {400, 1}, {404, 1}, {499, 1}};
        for (int[] c : status) {
            String e = "http://127.0.0.1/s" + c[0];
            assertEquals(c[0], QuorvelDesempenho.codigo(conexao(e, c[0])));
            assertEquals(String.valueOf(c[0]), c[1] == 1, QuorvelDesempenho.falhou.containsKey(e));
        }
        HttpURLConnection c = conexao(pele, 200);
        QuorvelDesempenho.conectar(c);
        assertEquals(Arrays.asList(4000, 6000), Arrays.asList(c.getConnectTimeout(), c.getReadTimeout()));

        // {ms since the cape's mark, cape address left}
        long marca = agora;
        Object[][] tempos = {{0L, null}, {599_999L, null}, {600_000L, capa}};
        for (Object[] t : tempos) {
            mp e = new mp();
            agora = marca + (Long) t[0];
            QuorvelDesempenho.antesDeBaixar(e);
            assertEquals(pele, e.cv);
            assertEquals(t[1], e.cw);
        }
        // Forgotten: the entry is gone, so it is tried again.
        assertTrue(!QuorvelDesempenho.falhou.containsKey(capa));
        mp npc = new mp();
        npc.k = 1_000_000_000;
        QuorvelDesempenho.antesDeBaixar(npc);
        assertNull(npc.cv);
        assertNull(npc.cw);
    }

    @Test
    public void maisDe2000MarcasEsvaziamOMapa() throws Exception {
        for (int i = 0; i <= 2000; i++) QuorvelDesempenho.falhou.put("http://127.0.0.1/" + i, agora);
        assertEquals(2001, QuorvelDesempenho.falhou.size());
        QuorvelDesempenho.codigo(conexao("http://127.0.0.1/novo", 404));
        assertEquals(Arrays.asList("http://127.0.0.1/novo"), new ArrayList<String>(QuorvelDesempenho.falhou.keySet()));
        // Exactly 2,000 held: kept.
        QuorvelDesempenho.falhou.clear();
        for (int i = 0; i < 2000; i++) QuorvelDesempenho.falhou.put("http://127.0.0.1/" + i, agora);
        QuorvelDesempenho.falhou(new IOException(), "http://127.0.0.1/outro");
        assertEquals(2001, QuorvelDesempenho.falhou.size());
    }

    /** Records the rectangles drawn. */
    static final class Retangulos extends Pintor {
        final List<int[]> feitos = new ArrayList<int[]>();
        final List<String> textos = new ArrayList<String>();

        @Override
        public void retangulo(int x1, int y1, int x2, int y2, int cor) {
            feitos.add(new int[] {x1, y1, x2, y2, cor});
        }

        @Override
        public int texto(String s, int x, int y, int cor, boolean sombra) {
            textos.add(s + " " + x + " " + y + " " + Integer.toHexString(cor));
            return x;
        }
    }

    @Test
    public void lagometroCoresAlturasETempoDoUltimoQuadro() {
        long[] ns = {0};
        QuorvelDesempenho.nanos = () -> ns[0];
        // Frame times (µs) → colour and bar height.
        Object[][] casos = {
                {16_700, QuorvelDesempenho.VERDE, 8},
                {16_701, QuorvelDesempenho.AMARELO, 8},
                {33_400, QuorvelDesempenho.AMARELO, 16},
                {33_401, QuorvelDesempenho.VERMELHO, 16},
                {66_000, QuorvelDesempenho.VERMELHO, 33},
                {900_000, QuorvelDesempenho.VERMELHO, 33},
                {1_999, QuorvelDesempenho.VERDE, 0},
        };
        ns[0] = 1_000_000_000L;
        QuorvelDesempenho.atualizarTela();
        for (Object[] c : casos) {
            ns[0] += (Integer) c[0] * 1000L;
            QuorvelDesempenho.atualizarTela();
        }
        assertEquals(casos.length, QuorvelDesempenho.pos);
        Retangulos p = new Retangulos();
        Pintor.atual = p;
        net.minecraft.client.Minecraft jogo = new net.minecraft.client.Minecraft();
        QuorvelConfig.definirModulo("lagometro", true);
        QuorvelDesempenho.lagometro(jogo, 427, 240);
        Pintor.atual = new Pintor();
        int y = 210;
        assertEquals(Arrays.toString(new int[] {1, y - 34, 183, y + 1, 0x60000000}), Arrays.toString(p.feitos.get(0)));
        // Oldest first: the 180 − 7 empty slots draw nothing, so the bars start at x = 2 + 173.
        for (int i = 0; i < casos.length; i++) {
            int x = 2 + 173 + i;
            int h = (Integer) casos[i][2];
            assertEquals(Arrays.toString(casos[i]),
                    Arrays.toString(new int[] {x, y - h, x + 1, y, (Integer) casos[i][1]}),
                    Arrays.toString(p.feitos.get(1 + i)));
        }
        assertEquals(Arrays.toString(new int[] {2, y - 8, 182, y - 7, 0x80FFFFFF}),
                Arrays.toString(p.feitos.get(1 + casos.length)));
        assertEquals(Arrays.asList("2.0 ms 4 166 ffffff"), p.textos);
        // The buffer wraps after 180 frames.
        for (int i = 0; i < 180; i++) {
            ns[0] += 5_000_000L;
            QuorvelDesempenho.atualizarTela();
        }
        assertEquals(casos.length, QuorvelDesempenho.pos);
        assertEquals(5000, QuorvelDesempenho.tempos[0]);
        QuorvelDesempenho.nanos = System::nanoTime;
        // Off: nothing drawn.
        QuorvelConfig.definirModulo("lagometro", false);
        p.feitos.clear();
        Pintor.atual = p;
        QuorvelDesempenho.lagometro(jogo, 427, 240);
        Pintor.atual = new Pintor();
        assertTrue(p.feitos.isEmpty());
    }

    @Test
    public void animacoesPorNomeEAsRespostasPorDesenho() {
        // {name, module switched off, ticks}
        Object[][] casos = {
                {"water_still", "anim_agua", false},
                {"water_still", "anim_lava", true},
                {"lava_flow", "anim_lava", false},
                {"fire_0", "anim_fogo", false},
                {"portal", "anim_portal", false},
                {"portal", "anim_agua", true},
                {"compass", "anim_agua", true},
                {null, "anim_agua", true},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirModulo((String) c[1], false);
            bil t = new bil();
            t.h = (String) c[0];
            QuorvelDesempenho.animar(t);
            assertEquals(Arrays.toString(c), (Boolean) c[2] ? 1 : 0, QuorvelVisualTest.gravado("jogo bil.l").size());
            QuorvelConfig.definirModulo((String) c[1], true);
        }
        // Name tags: {distNomes, game's limit → limit used}
        int[][] nomes = {{0, 64, 64}, {16, 64, 16}, {64, 64, 64}, {80, 64, 64}};
        for (int[] c : nomes) {
            QuorvelConfig.distNomes = c[0];
            assertEquals(Arrays.toString(c), c[2], QuorvelDesempenho.distNome(c[1]));
        }
        QuorvelConfig.distNomes = 0;
        QuorvelConfig.definirModulo("itens_rapidos", true);
        assertEquals(1, QuorvelDesempenho.copias(4));
        QuorvelConfig.definirModulo("itens_rapidos", false);
        assertEquals(4, QuorvelDesempenho.copias(4));
        QuorvelConfig.definirModulo("sombras", true);
        assertEquals(Arrays.asList(true, false),
                Arrays.asList(QuorvelDesempenho.sombras(true), QuorvelDesempenho.sombras(false)));
        QuorvelConfig.definirModulo("sombras", false);
        assertEquals(false, QuorvelDesempenho.sombras(true));
    }
}
