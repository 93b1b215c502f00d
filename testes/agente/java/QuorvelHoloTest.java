import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** Holograms in front of and behind the camera, display lists, and failures, on the recording GL. */
public class QuorvelHoloTest {
    private static final int LUZ = 2896, TEXTURA = 3553;
    private Minecraft mc;

    @Before
    public void iniciar() {
        mc = ServidorDeTeste.conectado();
        mc.e = new bds();
        bgy.b = bgy.c = bgy.d = 0;
        bgy.a.j = 0; // looking down +z
        bgy.a.k = 0;
        teste.Registro.tirar();
    }

    @After
    public void zerar() {
        QuorvelHolo.zerar();
        QuorvelConfig.zerar();
    }

    // One frame with the game's lighting on; what was drawn and called, the GL state checked.
    private List<String> quadro() {
        GL11.glEnable(LUZ);
        GL11.glEnable(TEXTURA);
        QuorvelHolo.desenhar(0.5F);
        assertTrue("luz de volta", GL11.glIsEnabled(LUZ));
        assertTrue("textura de volta", GL11.glIsEnabled(TEXTURA));
        GL11.glDisable(LUZ);
        GL11.glDisable(TEXTURA);
        Display.update();
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("Display.update(")) assertEquals("Display.update(\"equilibrado\")", s);
            else if (s.startsWith("jogo awv.b ") || s.startsWith("GL11.glNewList") || s.startsWith("GL11.glCallList")
                    || s.startsWith("GL11.glDeleteLists"))
                l.add(s.replace("jogo awv.b ", ""));
        }
        return l;
    }

    @Test
    public void distanciaEAtrasDaCamera() {
        Object[][] casos = {
                // x, y, z, drawn
                {0.0, 0.0, 10.0, true},
                {0.0, 0.0, -10.0, false},
                {0.0, 0.0, -2.0, true},
                {10.0, 0.0, 0.0, true},
                {0.0, 0.0, 48.0, true},
                {0.0, 0.0, 48.1, false},
                {-9.0, 0.0, -4.0, false},
        };
        for (int i = 0; i < casos.length; i++) {
            Object[] c = casos[i];
            QuorvelHolo.definir(i, (Double) c[0], (Double) c[1], (Double) c[2], new String[] {"h" + i});
        }
        List<String> vistos = quadro();
        for (int i = 0; i < casos.length; i++) assertEquals("h" + i, casos[i][3], vistos.contains("h" + i));
        // Turned around (yaw 180), the one behind shows and the one in front does not.
        bgy.a.j = 180;
        vistos = quadro();
        assertTrue(vistos.contains("h1"));
        assertFalse(vistos.contains("h0"));
    }

    @Test
    public void listaDepoisDoSegundoQuadro() {
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"a", "", "b"});
        bge texturas = mc.p;
        assertEquals(java.util.Arrays.asList("a", "b"), quadro());
        assertEquals(7, Instrumentos.ligada(texturas));
        List<String> segundo = quadro();
        int lista = QuorvelHolo.holos.get(1).lista;
        assertEquals("GL11.glNewList(" + lista + ", 4865)", segundo.get(0));
        assertEquals(java.util.Arrays.asList("a", "b"), segundo.subList(1, 3));
        assertEquals(-1, Instrumentos.ligada(texturas));
        assertEquals(java.util.Collections.singletonList("GL11.glCallList(" + lista + ")"), quadro());
        // The same text again changes nothing; new text throws the list away.
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"a", "", "b"});
        assertEquals(java.util.Collections.singletonList("GL11.glCallList(" + lista + ")"), quadro());
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"c"});
        assertEquals(java.util.Arrays.asList("GL11.glDeleteLists(" + lista + ", 1)", "c"), quadro());
        quadro();
        int outra = QuorvelHolo.holos.get(1).lista;
        QuorvelHolo.limpar();
        quadro();
        assertFalse(GL11.listasVivas().contains(lista));
        assertFalse(GL11.listasVivas().contains(outra));
    }

    /** A field of another class where the binding's should be: resetting it throws. */
    int outroCampo;

    @Test
    public void semReiniciarALigacaoAsListasParam() throws Exception {
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"a"});
        quadro();
        java.lang.reflect.Field presa = QuorvelHolo.class.getDeclaredField("presa");
        presa.setAccessible(true);
        presa.set(null, QuorvelHoloTest.class.getDeclaredField("outroCampo"));
        PrintStream antes = System.err;
        ByteArrayOutputStream erro = new ByteArrayOutputStream();
        System.setErr(new PrintStream(erro, true));
        List<String> segundo;
        try {
            segundo = quadro();
        } finally {
            System.setErr(antes);
        }
        assertTrue(erro.toString(), erro.toString().startsWith("[QuorvelCliente] hologramas sem lista: "));
        String nova = segundo.get(0);
        int lista = Integer.parseInt(nova.substring(nova.indexOf('(') + 1, nova.indexOf(',')));
        // From then on drawn directly, the list given back, and nothing more compiled.
        assertEquals(java.util.Arrays.asList("GL11.glDeleteLists(" + lista + ", 1)", "a"), quadro());
        assertEquals(java.util.Collections.singletonList("a"), quadro());
        assertFalse(GL11.listasVivas().contains(lista));
    }

    @Test
    public void limiteDeQuinhentosEDoze() {
        for (int i = 0; i < 513; i++) QuorvelHolo.definir(i, 0, 0, 100, new String[] {"x"});
        assertEquals(512, QuorvelHolo.holos.size());
        assertFalse(QuorvelHolo.holos.containsKey(512));
        QuorvelHolo.definir(0, 1, 1, 1, new String[] {"trocado"});
        assertEquals("trocado", QuorvelHolo.holos.get(0).linhas[0]);
    }

    @Test
    public void falhasContamEDeixamOGlEquilibrado() {
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"a"});
        mc.q = null; // the font is gone: every drawing fails inside the matrix push
        PrintStream antes = System.err;
        ByteArrayOutputStream erro = new ByteArrayOutputStream();
        System.setErr(new PrintStream(erro, true));
        try {
            for (int i = 0; i < 25; i++) quadro();
        } finally {
            System.setErr(antes);
        }
        assertEquals(21, QuorvelHolo.falhas);
        String[] linhas = erro.toString().split("\n");
        assertEquals(2, linhas.length);
        assertTrue(linhas[0], linhas[0].startsWith("[QuorvelCliente] hologramas: java.lang.NullPointerException"));
    }

    @Test
    public void semMundoNadaEhDesenhado() {
        QuorvelHolo.definir(1, 0, 0, 5, new String[] {"a"});
        mc.e = null;
        assertTrue(quadro().isEmpty());
    }
}
