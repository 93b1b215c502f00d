import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** Dynamic light on the test game's world: sources, the light filter and the re-rendered cubes. */
public class QuorvelMundoTest {
    private static final int CEU = 15 << 20, OUTROS = 0x00F0F, SEM_BLOCO = CEU | OUTROS;
    private Minecraft mc;
    private long agora = 1_000_000;

    /** The game with a world and the player at (0.5, 64, 0.5), itself in the world's entity list. */
    static Minecraft jogoComMundo() {
        Minecraft mc = new Minecraft();
        mc.e = new bds();
        mc.g = new bdv();
        em(mc.g, 0.5, 64, 0.5);
        mc.e.e.add(mc.g);
        return mc;
    }

    @Before
    public void iniciar() {
        mc = jogoComMundo();
        QuorvelHud.relogio = () -> agora;
        QuorvelConfig.definirModulo("luz_dinamica", true);
        teste.Registro.tirar();
    }

    @After
    public void zerar() {
        QuorvelMundo.zerar();
        QuorvelConfig.zerar();
        QuorvelHud.relogio = System::currentTimeMillis;
    }

    static <T extends mp> T em(T e, double x, double y, double z) {
        e.u = x;
        e.v = y;
        e.w = z;
        e.E.a = x - 0.3;
        e.E.d = x + 0.3;
        e.E.b = y - 0.5;
        e.E.e = y + 0.5;
        e.E.c = z - 0.3;
        e.E.f = z + 0.3;
        return e;
    }

    private static mp naMao(int id, double x, double y, double z) {
        ng e = em(new ng(), x, y, z);
        Instrumentos.vivo(e).naMao = id == 0 ? null : new wm(id, 1, 0);
        return e;
    }

    private static mp largado(int id, double x, double y, double z) {
        rh e = em(new rh(), x, y, z);
        Instrumentos.de(e).item = new wm(id, 1, 0);
        return e;
    }

    private static mp queimando(mp e) {
        Instrumentos.entidade(e).queimando = true;
        return e;
    }

    /** One source update; answers the world renderer's re-render calls. */
    private List<String> tique() {
        agora += 50;
        QuorvelMundo.tique(mc);
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith("jogo bfy.b ")) l.add(s.substring(11));
        return l;
    }

    @Test
    public void filtroDeLuz() {
        Object[][] casos = {
                // what, the source, the block asked, the game's value, the answer
                {"tocha na mao a 3 blocos", naMao(50, 0.5, 64.5, 3.5), new int[] {0, 64, 0}, SEM_BLOCO,
                        SEM_BLOCO | 11 << 4},
                {"tocha na mao, ceu e outros bits ficam", naMao(50, 0.5, 64.5, 3.5), new int[] {0, 64, 0},
                        3 << 20 | 2 << 4 | 7, 3 << 20 | 11 << 4 | 7},
                {"tocha a 13 blocos", naMao(50, 0.5, 64.5, 13.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO | 1 << 4},
                {"tocha a 14 blocos", naMao(50, 0.5, 64.5, 14.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO},
                {"tocha a 20 blocos", naMao(50, 20.5, 64.5, 0.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO},
                {"luz de bloco 15 intocada", naMao(50, 0.5, 64.5, 0.5), new int[] {0, 64, 0}, CEU | 15 << 4,
                        CEU | 15 << 4},
                {"luz de bloco maior fica", naMao(50, 0.5, 64.5, 3.5), new int[] {0, 64, 0}, CEU | 12 << 4,
                        CEU | 12 << 4},
                {"tocha largada", largado(50, 0.5, 64.5, 0.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO | 12 << 4},
                {"tocha de redstone largada", largado(76, 0.5, 64.5, 0.5), new int[] {0, 64, 0}, SEM_BLOCO,
                        SEM_BLOCO | 5 << 4},
                {"pedra largada", largado(1, 0.5, 64.5, 0.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO},
                {"mob queimando sem nada na mao", queimando(naMao(0, 0.5, 64.5, 0.5)), new int[] {0, 64, 0}, SEM_BLOCO,
                        SEM_BLOCO | 15 << 4},
                {"item largado queimando", queimando(largado(1, 0.5, 64.5, 0.5)), new int[] {0, 64, 0}, SEM_BLOCO,
                        SEM_BLOCO | 15 << 4},
                {"outra entidade", em(new mp(), 0.5, 64.5, 0.5), new int[] {0, 64, 0}, SEM_BLOCO, SEM_BLOCO},
                {"vara de blaze longe do jogador", naMao(369, 70.5, 64.5, 0.5), new int[] {70, 64, 0}, SEM_BLOCO,
                        SEM_BLOCO},
                {"vara de blaze a 64 blocos", naMao(369, 0.5, 64, 64.5), new int[] {0, 63, 64}, SEM_BLOCO,
                        SEM_BLOCO | 10 << 4},
        };
        for (Object[] c : casos) {
            QuorvelMundo.zerar();
            mc.e.e.subList(1, mc.e.e.size()).clear();
            mc.e.e.add((mp) c[1]);
            tique();
            int[] b = (int[]) c[2];
            assertEquals((String) c[0], Integer.toHexString((Integer) c[4]),
                    Integer.toHexString(QuorvelMundo.luz((Integer) c[3], b[0], b[1], b[2])));
        }
    }

    @Test
    public void tabelaDosItens() {
        int[][] casos = {{10, 15}, {11, 15}, {51, 15}, {89, 15}, {91, 15}, {124, 15}, {138, 15}, {327, 15}, {50, 14},
                {369, 10}, {348, 8}, {377, 8}, {378, 8}, {76, 7}, {75, 0}, {123, 0}, {0, 0}, {1, 0}, {326, 0}};
        for (int[] c : casos) assertEquals("id " + c[0], c[1], QuorvelMundo.luzDoItem(c[0]));
    }

    @Test
    public void soAs24PrimeirasDaLista() {
        for (int i = 0; i < 30; i++) mc.e.e.add(queimando(naMao(0, i * 2 + 0.5, 64.5, 0.5)));
        tique();
        assertEquals(24, QuorvelMundo.fontes);
        for (int i = 0; i < 30; i++) {
            // Its own source gives 15; past the 24th only the 24th's light, 2 less a block, reaches.
            int esperado = i < 24 ? 15 : 15 - 2 * (i - 23);
            assertEquals("fonte " + i, esperado, QuorvelMundo.luz(SEM_BLOCO, i * 2, 64, 0) >> 4 & 15);
        }
    }

    @Test
    public void soCuboQueMudouRedesenha() {
        mp tocha = naMao(50, 0.2, 64.5, 3.5);
        mc.e.e.add(tocha);
        assertEquals(Arrays.asList("-14 50 -11 14 78 17"), tique());
        // Twice within 50 ms: no new update.
        em(tocha, 5.5, 64.5, 3.5);
        QuorvelMundo.tique(mc);
        assertEquals(0, teste.Registro.tirar().size());
        // Within the same block, same level: nothing.
        em(tocha, 0.9, 64.9, 3.1);
        assertEquals(Arrays.<String>asList(), tique());
        // Next block: the old cube, then the new one.
        em(tocha, 1.5, 64.5, 3.5);
        assertEquals(Arrays.asList("-14 50 -11 14 78 17", "-13 50 -11 15 78 17"), tique());
        // Level changes in place (glowstone dust, 8).
        Instrumentos.vivo((ng) tocha).naMao = new wm(348, 1, 0);
        assertEquals(Arrays.asList("-13 50 -11 15 78 17", "-7 56 -5 9 72 11"), tique());
        // A second source added: only its cube.
        mc.e.e.add(largado(89, -3.5, 10.2, -7.5));
        assertEquals(Arrays.asList("-17 -3 -21 9 23 5"), tique());
        // Removed: its cube.
        mc.e.e.remove(2);
        assertEquals(Arrays.asList("-17 -3 -21 9 23 5"), tique());
        // Module off: every remembered cube, once.
        QuorvelConfig.definirModulo("luz_dinamica", false);
        assertEquals(Arrays.asList("-7 56 -5 9 72 11"), tique());
        assertEquals(0, QuorvelMundo.fontes);
        assertEquals(Arrays.<String>asList(), tique());
        assertEquals(SEM_BLOCO, QuorvelMundo.luz(SEM_BLOCO, 1, 64, 3));
    }

    @Test
    public void semMundoOuJogadorApaga() {
        mc.e.e.add(naMao(50, 0.5, 64.5, 0.5));
        tique();
        assertEquals(1, QuorvelMundo.fontes);
        mc.g = null;
        assertEquals(Arrays.asList("-14 50 -14 14 78 14"), tique());
        assertEquals(0, QuorvelMundo.fontes);
        assertEquals(SEM_BLOCO, QuorvelMundo.luz(SEM_BLOCO, 0, 64, 0));
        // Without a world renderer the sources still go.
        mc.g = new bdv();
        em(mc.g, 0.5, 64, 0.5);
        tique();
        mc.f = null;
        mc.e = null;
        tique();
        assertEquals(0, QuorvelMundo.fontes);
    }

    @Test
    public void falhaApagaAsFontesEAvisa() {
        mc.e.e.add(naMao(50, 0.5, 64.5, 0.5));
        tique();
        mp sem = naMao(50, 1.5, 64.5, 0.5);
        sem.E = null;
        mc.e.e.add(sem);
        PrintStream antes = System.err;
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        System.setErr(new PrintStream(err, true));
        try {
            tique();
        } finally {
            System.setErr(antes);
        }
        assertEquals(0, QuorvelMundo.fontes);
        assertTrue(err.toString(),
                err.toString().startsWith("[QuorvelCliente] luz dinamica: java.lang.NullPointerException"));
    }

    @Test
    public void chavesComCoordenadasNegativas() {
        double[][] casos = {
                // x, y, z, level, then the block x, y, z read back
                {0.5, 64.5, 0.5, 14, 0, 64, 0},
                {-0.1, 10, -0.1, 15, -1, 10, -1},
                {-30_000_000.5, 255.9, 29_999_999.5, 1, -30_000_001, 255, 29_999_999},
                {12345.7, 0, -54321.2, 7, 12345, 0, -54322},
                {-1, -3, 1, 8, -1, 0, 1},
                {3, 300, -3, 8, 3, 255, -3},
        };
        for (double[] c : casos) {
            long k = QuorvelMundo.chave(c[0], c[1], c[2], (int) c[3]);
            String nome = Arrays.toString(c);
            assertEquals(nome, (int) c[4], QuorvelMundo.chaveX(k));
            assertEquals(nome, (int) c[5], QuorvelMundo.chaveY(k));
            assertEquals(nome, (int) c[6], QuorvelMundo.chaveZ(k));
            assertEquals(nome, (int) c[3], (int) (k & 15));
        }
        assertTrue(QuorvelMundo.chave(-1, 64, 0, 14) != QuorvelMundo.chave(0, 64, -1, 14));
    }

    @Test
    public void porDoSol() {
        QuorvelConfig.definirModulo("ceu", true);
        float[][][] casos = {
                // the game's colours, the answer
                {{0.5F, 0.5F, 0.5F, 0.6F}, {0.5F, 0.5F, 0.5F, 0.78F}},
                {{0.2F, 0.2F, 0.2F, 0.9F}, {0.2F, 0.2F, 0.2F, 1.0F}},
                {{1.0F, 0.4F, 0.2F, 0.5F}, {1.0F, 0.34F, 0.05F, 0.65F}},
                {{0.6F, 0.5F, 0.4F, 0.0F}, {0.645F, 0.5F, 0.355F, 0.0F}},
        };
        for (float[][] c : casos) {
            float[] jogo = c[0].clone();
            float[] r = QuorvelMundo.porDoSol(jogo);
            assertTrue("array do agente", r != jogo);
            assertEquals(Arrays.toString(c[0]), Arrays.toString(jogo));
            for (int i = 0; i < 4; i++) assertEquals(Arrays.toString(c[0]) + " " + i, c[1][i], r[i], 1e-5);
        }
        float[] curto = {0.5F, 0.0F};
        assertTrue(QuorvelMundo.porDoSol(curto) == curto);
        assertEquals(null, QuorvelMundo.porDoSol(null));
        QuorvelConfig.definirModulo("ceu", false);
        float[] jogo = {1.0F, 0.4F, 0.2F, 0.5F};
        assertTrue(QuorvelMundo.porDoSol(jogo) == jogo);
        assertEquals("[1.0, 0.4, 0.2, 0.5]", Arrays.toString(jogo));
    }

    @Test
    public void nuvens() {
        float[][] casos = {{128.0F, 192.0F}, {127.9F, 127.9F}, {192.0F, 192.0F}, {-1.0F, -1.0F}};
        QuorvelConfig.definirModulo("ceu", true);
        for (float[] c : casos) assertEquals(c[1], QuorvelMundo.alturaNuvens(c[0]), 0);
        QuorvelConfig.definirModulo("ceu", false);
        assertEquals(128.0F, QuorvelMundo.alturaNuvens(128.0F), 0);
    }

    @Test
    public void ladosDaGrama() {
        lx topo = new lx() {};
        amp grama = new amp();
        Instrumentos.de(grama).icone = topo;
        apa.y = grama;
        QuorvelConfig.definirModulo("grama", true);
        int[][] casos = {
                // where the grass lies (one lower, beside), which side shows the top; 0: none
                {10, 63, 9, 2}, {10, 63, 11, 3}, {9, 63, 10, 4}, {11, 63, 10, 5},
                {10, 64, 9, 0}, // beside at the same height
                {10, 62, 9, 0}, // two lower
                {9, 63, 9, 0}, // diagonal
        };
        for (int[] c : casos) {
            aab mundo = new aab();
            Instrumentos.de(mundo).por(10, 64, 10, 2);
            Instrumentos.de(mundo).por(c[0], c[1], c[2], 2);
            for (int lado = 2; lado <= 5; lado++) {
                lx icone = QuorvelMundo.overlayGrama(mundo, 10, 64, 10, lado);
                assertTrue(Arrays.toString(c) + " lado " + lado, (icone == topo) == (lado == c[3]));
            }
        }
        aab mundo = new aab();
        Instrumentos.de(mundo).por(10, 63, 9, 3); // dirt below: the game's overlay
        assertEquals(null, QuorvelMundo.overlayGrama(mundo, 10, 64, 10, 2));
        Instrumentos.de(mundo).por(10, 63, 9, 2);
        assertTrue(QuorvelMundo.overlayGrama(mundo, 10, 64, 10, 2) == topo);
        assertEquals(null, QuorvelMundo.overlayGrama(null, 10, 64, 10, 2));
        aak quebrado = (x, y, z) -> {
            throw new IllegalStateException("chunk");
        };
        assertEquals(null, QuorvelMundo.overlayGrama(quebrado, 10, 64, 10, 2));
        QuorvelConfig.definirModulo("grama", false);
        assertEquals(null, QuorvelMundo.overlayGrama(mundo, 10, 64, 10, 2));
    }

    @Test
    public void aguaLimpa() {
        Object[][] casos = {
                // block id, module, the vertex colour call
                {8, true, "jogo bgd.a 0.5 0.25 1.0 0.7"},
                {9, true, "jogo bgd.a 0.5 0.25 1.0 0.7"},
                {10, true, "jogo bgd.a 0.5 0.25 1.0"},
                {11, true, "jogo bgd.a 0.5 0.25 1.0"},
                {8, false, "jogo bgd.a 0.5 0.25 1.0"},
                {-1, true, "jogo bgd.a 0.5 0.25 1.0"},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirModulo("agua_limpa", (Boolean) c[1]);
            apa bloco = null;
            if ((Integer) c[0] >= 0) {
                bloco = new apa();
                bloco.cz = (Integer) c[0];
            }
            QuorvelMundo.liquido(bloco);
            QuorvelMundo.corLiquido(bgd.a, 0.5F, 0.25F, 1.0F);
            assertEquals(Arrays.toString(c), Arrays.asList(c[2]), teste.Registro.tirar());
        }
    }
}
