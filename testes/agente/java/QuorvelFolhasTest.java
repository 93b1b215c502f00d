import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.TreeSet;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** Falling leaves on the test game's world: seeding, falling, landing, drawing and failures. */
public class QuorvelFolhasTest {
    private static final int LUZ = 2896, TEXTURA = 3553, CULLING = 2884;
    private Minecraft mc;
    private long agora = 1_000_000;

    @Before
    public void iniciar() {
        mc = QuorvelMundoTest.jogoComMundo();
        bgy.b = bgy.c = bgy.d = 0;
        // Everything a leaf meets is a full opaque block unless a test says otherwise.
        for (int id : new int[] {1, 8, 9, 18, 20, 31, 37, 38, 106}) {
            apa b = new apa();
            b.cz = id;
            apa.r[id] = b;
        }
        for (int id : new int[] {8, 9, 20}) Instrumentos.de(apa.r[id]).opaco = false; // water and glass, as in the game
        QuorvelFolhas.sorte = new Random(7);
        QuorvelHud.relogio = () -> agora;
        QuorvelConfig.definirModulo("folhas", true);
        teste.Registro.tirar();
    }

    @After
    public void zerar() {
        java.util.Arrays.fill(apa.r, null);
        QuorvelFolhas.zerar();
        QuorvelHolo.zerar();
        QuorvelConfig.zerar();
        QuorvelHud.relogio = System::currentTimeMillis;
    }

    private static QuorvelFolhas.Folha folha(double x, double y, double z) {
        QuorvelFolhas.Folha f = new QuorvelFolhas.Folha();
        f.x = x;
        f.y = y;
        f.z = z;
        f.vida = 12;
        f.tam = 0.2F;
        f.r = f.g = f.b = 0.5F;
        QuorvelFolhas.folhas.add(f);
        return f;
    }

    @Test
    public void semeiaSoDeFolhasComArEmbaixoNoAlcance() {
        // Leaves on every even layer (air on the odd ones between) over more than the reach; one
        // column stands on dirt.
        aab mundo = mc.e;
        for (int x = -20; x <= 20; x++)
            for (int z = -20; z <= 20; z++)
                for (int y = 54; y <= 80; y += 2) {
                    Instrumentos.de(mundo).por(x, y, z, 18);
                    if (x == 3 && z == 3) Instrumentos.de(mundo).por(x, y - 1, z, 3);
                }
        TreeSet<Integer> xs = new TreeSet<Integer>(), ys = new TreeSet<Integer>(), zs = new TreeSet<Integer>();
        for (int i = 0; i < 600; i++) {
            QuorvelFolhas.folhas.clear();
            QuorvelFolhas.semear(mundo, mc.g);
            assertTrue(QuorvelFolhas.folhas.size() <= 48);
            for (QuorvelFolhas.Folha f : QuorvelFolhas.folhas) {
                int bx = (int) Math.floor(f.x), by = (int) Math.round(f.y + 0.05), bz = (int) Math.floor(f.z);
                assertEquals(by - 0.05, f.y, 1e-9);
                assertFalse("sobre terra", bx == 3 && bz == 3);
                assertEquals("folhas com ar embaixo", 18, mundo.a(bx, by, bz));
                xs.add(bx);
                ys.add(by);
                zs.add(bz);
                assertEquals(12, f.vida, 0);
                assertTrue(f.tam >= 0.14F && f.tam <= 0.22F);
                assertTrue(f.velGiro >= -80 && f.velGiro <= 80 && f.inclina >= -30 && f.inclina <= 30);
            }
        }
        assertEquals("[-16, 16]", "[" + xs.first() + ", " + xs.last() + "]");
        assertEquals("[-16, 16]", "[" + zs.first() + ", " + zs.last() + "]");
        // 4 below to 12 above the player's block 64; leaves lie on the even layers.
        assertEquals("[60, 62, 64, 66, 68, 70, 72, 74, 76]", ys.toString());
        // The cap.
        QuorvelFolhas.folhas.clear();
        for (int i = 0; i < 100; i++) QuorvelFolhas.semear(mundo, mc.g);
        assertEquals(160, QuorvelFolhas.folhas.size());
        assertTrue(Math.abs(QuorvelFolhas.ventoX) <= 0.05 && Math.abs(QuorvelFolhas.ventoZ) <= 0.05);
    }

    @Test
    public void corDasFolhasDoBloco() {
        aab mundo = mc.e;
        Instrumentos.de(mundo).por(0, 70, 0, 18);
        Object[][] casos = {
                // the leaves block's colour call, the colour used
                {0x336699, 0x336699}, {null, 0x48B518}, // no leaves block in the table: the call fails
        };
        for (Object[] c : casos) {
            if (c[0] == null) apa.r[18] = null;
            else Instrumentos.de(apa.r[18]).cor = (Integer) c[0];
            QuorvelFolhas.folhas.clear();
            while (QuorvelFolhas.folhas.isEmpty()) QuorvelFolhas.semear(mundo, mc.g);
            QuorvelFolhas.Folha f = QuorvelFolhas.folhas.get(0);
            int cor = (Integer) c[1];
            double k = f.r / ((cor >> 16 & 255) / 255.0);
            assertTrue("k " + k, k >= 0.95 && k <= 1.25);
            assertEquals(k * (cor >> 8 & 255) / 255, f.g, 1e-5);
            assertEquals(k * (cor & 255) / 255, f.b, 1e-5);
        }
    }

    @Test
    public void caiPousaEAfunda() {
        Object[][] casos = {
                // block under the leaf, landed, life left
                {0, false, 11.9}, {1, true, 4.0}, {18, false, 11.9}, // leaves
                {31, false, 11.9}, // tall grass
                {37, false, 11.9}, // dandelion
                {38, false, 11.9}, // rose
                {106, false, 11.9}, // vines
                {20, false, 11.9}, // glass: not opaque
                {9, false, 1.0}, // water
                {8, false, 1.0}, {200, false, 11.9}, // an id with no block
        };
        QuorvelFolhas.ventoX = QuorvelFolhas.ventoZ = 0;
        Instrumentos.de(mc.e).brilho = 0.3F;
        for (Object[] c : casos) {
            aab mundo = new aab();
            Instrumentos.de(mundo).brilho = 0.3F;
            Instrumentos.de(mundo).por(5, 64, 5, (Integer) c[0]);
            QuorvelFolhas.folhas.clear();
            QuorvelFolhas.Folha f = folha(5.5, 65.02, 5.5);
            QuorvelFolhas.mover(mundo, mc.g, 0.1);
            String nome = "bloco " + c[0];
            assertEquals(nome, c[1], f.noChao);
            assertEquals(nome, (Double) c[2], f.vida, 1e-9);
            if (f.noChao) assertEquals(nome, 65.01, f.y, 1e-9);
            else assertEquals(nome, 65.02 - 0.055, f.y, 1e-9);
            assertEquals(nome, 0.3F, f.luz, 0);
            // A landed leaf stays where it lies.
            double y = f.y, x = f.x;
            QuorvelFolhas.mover(mundo, mc.g, 0.1);
            if (f.noChao) assertTrue(nome, f.y == y && f.x == x);
        }
    }

    @Test
    public void somePeloTempoOuALonge() {
        aab mundo = mc.e;
        QuorvelFolhas.Folha velha = folha(0.5, 70, 0.5);
        velha.vida = 0.05;
        QuorvelFolhas.Folha longe = folha(40.6, 70, 0.5);
        QuorvelFolhas.Folha perto = folha(39.4, 70, 0.5);
        QuorvelFolhas.Folha alta = folha(0.5, 170, 28.0);
        QuorvelFolhas.Folha diagonal = folha(29, 70, 29);
        QuorvelFolhas.mover(mundo, mc.g, 0.1);
        List<QuorvelFolhas.Folha> ficaram = new ArrayList<QuorvelFolhas.Folha>(QuorvelFolhas.folhas);
        assertEquals(2, ficaram.size());
        assertTrue(ficaram.contains(perto) && ficaram.contains(alta) && !ficaram.contains(diagonal));
        assertFalse(ficaram.contains(velha) || ficaram.contains(longe));
    }

    // One frame through the hologram drawing, with the game's world state on; answers the
    // tessellator colours and checks the state is as it was.
    private List<String> quadro() {
        GL11.glEnable(LUZ);
        GL11.glEnable(TEXTURA);
        GL11.glEnable(CULLING);
        QuorvelHolo.desenhar(0.5F);
        for (int cap : new int[] {LUZ, TEXTURA, CULLING}) assertTrue("ligado de volta " + cap, GL11.glIsEnabled(cap));
        assertFalse(GL11.glIsEnabled(3042));
        GL11.glDisable(LUZ);
        GL11.glDisable(TEXTURA);
        GL11.glDisable(CULLING);
        Display.update();
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("Display.update(")) assertEquals("Display.update(\"equilibrado\")", s);
            else if (s.startsWith("jogo bgd.a ")) l.add(s.substring(11));
        }
        return l;
    }

    @Test
    public void desenhaAntesDosHologramas() {
        Instrumentos.de(mc.e).brilho = 0.1F; // drawn at 0.25 at least
        QuorvelFolhas.Folha f = folha(0.5, 70, 0.5);
        f.vida = 0.75;
        folha(0.5, 71, 0.5).noChao = true;
        int antes = bgd.a.i;
        assertEquals(Arrays.asList("0.125 0.125 0.125 0.5", "0.0875 0.0875 0.0875 0.5", "0.125 0.125 0.125 1.0",
                             "0.0875 0.0875 0.0875 1.0"),
                quadro());
        assertEquals(16, bgd.a.i - antes);
        // First frame: no time passed, nothing fell.
        assertEquals(70, f.y, 0);
        // A long gap counts as 0.1 s.
        agora += 5000;
        quadro();
        assertEquals(70 - 0.055, f.y, 1e-9);

        QuorvelFolhas.TESTE = true;
        f.vida = 0.75;
        assertEquals(Arrays.asList("1.0 0.0 0.0 1.0", "0.0875 0.0875 0.0875 0.5", "1.0 0.0 0.0 1.0",
                             "0.0875 0.0875 0.0875 1.0"),
                quadro());
        QuorvelFolhas.TESTE = false;

        // Module off, or no world: the list empties and nothing is drawn.
        QuorvelConfig.definirModulo("folhas", false);
        assertEquals(Arrays.<String>asList(), quadro());
        assertEquals(0, QuorvelFolhas.folhas.size());
        QuorvelConfig.definirModulo("folhas", true);
        folha(0.5, 70, 0.5);
        mc.e = null;
        assertEquals(Arrays.<String>asList(), quadro());
        assertEquals(0, QuorvelFolhas.folhas.size());
    }

    @Test
    public void folhaPousadaFicaDeitada() {
        QuorvelFolhas.Folha f = folha(0.5, 64.01, 0.5);
        f.noChao = true;
        f.giro = 33;
        f.inclina = 20;
        QuorvelFolhas.desenharTodas();
        List<String> giros = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith("GL11.glRotatef")) giros.add(s);
        assertEquals(Arrays.asList("GL11.glRotatef(33.0, 0.0, 1.0, 0.0)", "GL11.glRotatef(0.0, 1.0, 0.0, 0.0)"), giros);
    }

    @Test
    public void falhaNoDesenhoDeixaOGlEquilibrado() {
        folha(0.5, 70, 0.5);
        bgd.a.b(); // someone else's batch is open: starting one fails
        try {
            List<String> l = quadro();
            assertEquals(Arrays.<String>asList(), l);
        } finally {
            bgd.a.a();
        }
        assertEquals(1, QuorvelFolhas.falhas);
    }

    @Test
    public void maisDe20FalhasDesligam() {
        final int[] perguntas = {0};
        mc.e = new bds() {
            @Override
            public int a(int x, int y, int z) {
                perguntas[0]++;
                throw new IllegalStateException("chunk");
            }
        };
        PrintStream antes = System.err;
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        System.setErr(new PrintStream(err, true));
        try {
            for (int i = 0; i < 20; i++) {
                agora += 100;
                quadro();
            }
            assertEquals(20, perguntas[0]);
            agora += 100;
            quadro();
            assertEquals(21, perguntas[0]);
            for (int i = 0; i < 5; i++) {
                agora += 100;
                quadro();
            }
            assertEquals(21, perguntas[0]);
        } finally {
            System.setErr(antes);
        }
        String erro = "[QuorvelCliente] folhas: java.lang.IllegalStateException: chunk\n";
        assertEquals(erro + erro, err.toString());
    }
}
