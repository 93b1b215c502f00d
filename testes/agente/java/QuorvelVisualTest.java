import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.input.Keyboard;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;
import org.lwjgl.opengl.GLContext;
import org.lwjgl.opengl.PixelFormat;

/**
 * Zoom, keys and video defaults, distance limits, the window's antialiasing, block-texture
 * mipmaps and the menu blur, on the test game's classes with the recording copies ahead and a
 * fake clock.
 */
public class QuorvelVisualTest {
    static long agora = 5_000_000;
    net.minecraft.client.Minecraft jogo;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("visual", () -> agora);
    }

    @Before
    public void limpo() {
        jogo = new net.minecraft.client.Minecraft();
        BancadaInterface.modulosPadrao();
        for (int k = 0; k < 256; k++) Keyboard.segurar(k, false);
        QuorvelVisual.zoomAtivo = QuorvelVisual.brilhoAtivo = false;
        QuorvelVisual.teclaZoomAntes = QuorvelVisual.teclaBrilhoAntes = false;
        QuorvelVisual.fator = 1.0F;
        QuorvelVisual.ultimo = agora;
        QuorvelVisual.desfoqueFalhou = false;
        QuorvelVisual.telaAtual = null;
        QuorvelVisual.apagarDesfoque();
        Display.recusadas.clear();
        QuorvelConfig.aplicarPadroesVideo = QuorvelConfig.aplicarNuvens = false;
        Pintor.atual = new Pintor();
        Display.update();
        teste.Registro.tirar();
    }

    static List<String> gravado(String prefixo) {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith(prefixo)) l.add(s);
        return l;
    }

    /** Standard output and error of the run, joined as "out|err". */
    static String saida(Runnable r) {
        PrintStream o = System.out, e = System.err;
        ByteArrayOutputStream bo = new ByteArrayOutputStream(), be = new ByteArrayOutputStream();
        System.setOut(new PrintStream(bo, true));
        System.setErr(new PrintStream(be, true));
        try {
            r.run();
        } finally {
            System.setOut(o);
            System.setErr(e);
        }
        return bo.toString().trim() + "|" + be.toString().trim();
    }

    static void equilibrado() {
        Display.update();
        assertEquals(Arrays.asList("Display.update(\"equilibrado\")"), gravado("Display.update"));
    }

    @Test
    public void zoomAproximaPor12DtEEncaixaPertoDoAlvo() {
        QuorvelVisual.zoomAtivo = true;
        agora += 16;
        assertEquals(70 * (1 - 0.75F * 0.192F), QuorvelVisual.fov(70), 1e-4);
        float antes = QuorvelVisual.fator;
        int chamadas = 1;
        while (QuorvelVisual.fator != 0.25F && chamadas < 200) {
            float gap = QuorvelVisual.fator - 0.25F;
            agora += 16;
            QuorvelVisual.fov(70);
            chamadas++;
            // Either a 19.2 % step of the gap or, below 0.005 after the step, the target itself.
            float esperado = antes - gap * 0.192F;
            assertEquals(esperado - 0.25F < 0.005F ? 0.25F : esperado, QuorvelVisual.fator, 1e-5);
            antes = QuorvelVisual.fator;
        }
        assertEquals(0.25F, QuorvelVisual.fator, 0);
        // A long pause counts as 0.1 s at most (a step of 1.2 × the gap caps at 1): snap.
        jogo.s = new axr();
        agora += 5000;
        assertEquals(70.0F, QuorvelVisual.fov(70), 0);
        // The zoom key does nothing while a screen is open; the module off stops the zoom.
        Keyboard.segurar(QuorvelConfig.zoomTecla, true);
        QuorvelVisual.tick(jogo);
        assertTrue(QuorvelVisual.zoomAtivo);
        jogo.s = null;
        QuorvelConfig.definirModulo("zoom", false);
        agora += 5000;
        assertEquals(70.0F, QuorvelVisual.fov(70), 0);
        assertFalse(QuorvelVisual.zoomLigado());
    }

    @Test
    public void teclasNaBordaComModuloEPadroesDeVideoUmaVez() {
        int b = QuorvelConfig.brilhoTecla, z = QuorvelConfig.zoomTecla;
        // {brightness held, zoom held, module brilho, screen open} → brightness on, zoom on after the tick.
        Object[][] casos = {
                {true, true, true, false, true, true, "§eBrilho maximo: §aligado"},
                {true, true, true, false, true, true, null},
                {false, false, true, false, true, true, null},
                {true, false, true, true, true, true, null},
                {false, false, true, false, true, true, null},
                {true, true, false, false, true, false, null},
                {true, true, true, false, true, false, null},
                {false, false, true, false, true, false, null},
                {true, false, true, false, false, false, "§eBrilho maximo: §cdesligado"},
        };
        for (Object[] c : casos) {
            Keyboard.segurar(b, (Boolean) c[0]);
            Keyboard.segurar(z, (Boolean) c[1]);
            QuorvelConfig.definirModulo("brilho", (Boolean) c[2]);
            jogo.s = (Boolean) c[3] ? new axr() : null;
            QuorvelVisual.tick(jogo);
            String msg = Arrays.toString(c);
            assertEquals(msg, c[4], QuorvelVisual.brilhoAtivo);
            assertEquals(msg, c[5], QuorvelVisual.zoomAtivo);
            assertEquals(msg,
                    c[6] == null ? Arrays.asList() : Arrays.asList("QuorvelTela.actionBar(\"" + c[6] + "\", 40)"),
                    gravado("QuorvelTela.actionBar"));
        }
        assertEquals(0.3F, QuorvelVisual.gama(0.3F), 0);
        QuorvelVisual.brilhoAtivo = true;
        assertEquals(10.0F, QuorvelVisual.gama(0.3F), 0);
        QuorvelConfig.definirModulo("brilho", false);
        assertEquals(0.3F, QuorvelVisual.gama(0.3F), 0);
        // No player: zoom ends.
        QuorvelVisual.zoomAtivo = true;
        jogo.g = null;
        QuorvelVisual.tick(jogo);
        assertFalse(QuorvelVisual.zoomAtivo);

        // A store migrated from below version 2 sets both flags: both run in one tick, clouds end up on.
        jogo.z.ak = 0.2F;
        QuorvelConfig.aplicarPadroesVideo = true;
        QuorvelConfig.aplicarNuvens = true;
        String s = saida(() -> QuorvelVisual.tick(jogo));
        assertEquals("[QuorvelCliente] padroes de video aplicados\n[QuorvelCliente] nuvens ligadas (padroes v3)|", s);
        avy o = jogo.z;
        assertEquals(Arrays.asList(0, false, true, 2, true, 1, 0.5F),
                Arrays.<Object>asList(o.i, o.v, o.l, o.k, o.j, o.e, o.ak));
        assertEquals(Arrays.asList("jogo avy.b", "jogo bfy.a", "jogo avy.b"), gravado("jogo "));
        assertEquals("|", saida(() -> QuorvelVisual.tick(jogo)));
        assertEquals(Arrays.asList(), gravado("jogo "));
        // A failing save logs and clears the flag.
        jogo.z = null;
        QuorvelConfig.aplicarNuvens = true;
        assertTrue(saida(() -> QuorvelVisual.tick(jogo))
                           .startsWith("|[QuorvelCliente] nuvens: java.lang.NullPointerException"));
        assertFalse(QuorvelConfig.aplicarNuvens);
    }

    @Test
    public void limitesDeDistancia() {
        bgy.b = 100;
        bgy.c = 64;
        bgy.d = 0;
        QuorvelConfig.distNpcs = 32;
        QuorvelConfig.distBlocos = 48;
        // {player?, id, x distance, distEntidades → drawn}
        Object[][] entidades = {
                {true, 1_000_000_000, 32.0, 0, true},
                {true, 1_000_000_000, 32.01, 0, false},
                {true, 999_999_999, 500.0, 8, true},
                {false, 1_000_000_000, 500.0, 0, true},
                {false, 5, 20.0, 16, false},
                {false, 5, 16.0, 16, true},
        };
        for (Object[] c : entidades) {
            mp e = (Boolean) c[0] ? new sq() : new mp();
            e.k = (Integer) c[1];
            e.u = 100 + (Double) c[2];
            e.v = 64;
            e.w = 0;
            QuorvelConfig.distEntidades = (Integer) c[3];
            QuorvelVisual.renderEntidade(new bgy(), e, 0.5F);
            assertEquals(Arrays.toString(c), (Boolean) c[4] ? 1 : 0, gravado("jogo bgy.a").size());
        }
        // Special blocks: measured to the block's centre.
        int[][] blocos = {{147, 48, 1}, {148, 48, 0}, {148, 0, 1}, {120, 48, 1}};
        for (int[] c : blocos) {
            aqp t = new aqp();
            t.l = c[0];
            t.m = 63;
            t.n = 0;
            QuorvelConfig.distBlocos = c[1];
            QuorvelVisual.renderBlocoEspecial(new bjd(), t, 0.5F);
            assertEquals(Arrays.toString(c), c[2], gravado("jogo bjd.a").size());
        }
        QuorvelConfig.distEntidades = 0;
        QuorvelConfig.distBlocos = 48;
        bgy.b = bgy.c = bgy.d = 0;
    }

    @Test
    public void antialiasingCaiPelaMetadeAteOFormatoDoJogo() {
        // {antialias, refused counts, samples asked in order, active samples, output}
        Object[][] casos = {
                {8, new Integer[] {8}, "[8, 4]", 4,
                        "[QuorvelCliente] antialiasing 8x nao aceito pela placa: Could not create context (8 amostras)\n"
                                + "[QuorvelCliente] antialiasing 4x ligado"},
                {8, new Integer[] {8, 4, 2}, "[8, 4, 2, 0]", 0,
                        "[QuorvelCliente] antialiasing 8x nao aceito pela placa: Could not create context (8 amostras)\n"
                                + "[QuorvelCliente] antialiasing 4x nao aceito pela placa: Could not create context (4 amostras)\n"
                                + "[QuorvelCliente] antialiasing 2x nao aceito pela placa: Could not create context (2 amostras)"},
                {0, new Integer[] {}, "[0]", 0, ""},
                {2, new Integer[] {}, "[2]", 2, "[QuorvelCliente] antialiasing 2x ligado"},
        };
        for (Object[] c : casos) {
            QuorvelConfig.antialias = (Integer) c[0];
            Display.recusadas.clear();
            Display.recusadas.addAll(Arrays.asList((Integer[]) c[1]));
            QuorvelVisual.amostrasAtivas = -1;
            String s = saida(() -> {
                try {
                    QuorvelVisual.criarJanela(new PixelFormat());
                } catch (Exception e) {
                    throw new AssertionError(e);
                }
            });
            assertEquals(Arrays.toString(c), c[4] + "|", s);
            List<Integer> pedidas = new ArrayList<Integer>();
            for (String l : gravado("Display.create(")) pedidas.add(Integer.parseInt(l.replaceAll("\\D", "")));
            assertEquals(c[2], pedidas.toString());
            assertEquals((int) (Integer) c[3], QuorvelVisual.amostrasAtivas);
        }
        // The game's own format refused too: the failure reaches the game.
        Display.recusadas.add(0);
        QuorvelConfig.antialias = 0;
        try {
            QuorvelVisual.criarJanela(new PixelFormat());
            throw new AssertionError("sem falha");
        } catch (org.lwjgl.LWJGLException esperado) {
            assertEquals(0, QuorvelVisual.amostrasAtivas);
        }
        QuorvelConfig.antialias = 4;
    }

    /** An image of w × h, transparent with RGB (9, 9, 9) except the opaque pixels given as x, y, r, g, b. */
    static bio textura(int w, int h, int[]... opacos) {
        bio t = new bio();
        t.d = w;
        t.e = h;
        t.r = ByteBuffer.allocateDirect(w * h * 4);
        for (int i = 0; i < w * h; i++) t.r.put(i * 4, (byte) 9).put(i * 4 + 1, (byte) 9).put(i * 4 + 2, (byte) 9);
        for (int[] o : opacos) {
            int i = (o[1] * w + o[0]) * 4;
            t.r.put(i, (byte) o[2]).put(i + 1, (byte) o[3]).put(i + 2, (byte) o[4]).put(i + 3, (byte) 255);
        }
        return t;
    }

    static int[] rgba(bio t, int x, int y) {
        int i = (y * t.d + x) * 4;
        return new int[] {t.r.get(i) & 255, t.r.get(i + 1) & 255, t.r.get(i + 2) & 255, t.r.get(i + 3) & 255};
    }

    @Test
    public void mipmapsETransparentesPreenchidosUmaVezPorTextura() {
        QuorvelVisual.avisouEnvio = QuorvelVisual.avisouMip = false;
        QuorvelConfig.anisotropico = 8;
        GL11.maxAnisotropia = 4;
        // Opaque at (0, 0) red and (1, 0) blue; (5, 5) is more than two steps from both.
        bio t = textura(6, 6, new int[] {0, 0, 200, 0, 0}, new int[] {1, 0, 0, 0, 100});
        String s = saida(() -> QuorvelVisual.antesUpload(t));
        assertEquals("[QuorvelCliente] textura enviada: terrain\n"
                        + "[QuorvelCliente] mipmap: cor dos pixels transparentes preenchida (6x6)\n"
                        + "[QuorvelCliente] mipmap na textura dos blocos (anisotropico 8x)|",
                s);
        assertEquals(Arrays.asList("GL11.glTexParameteri(3553, 33085, 4)", "GL11.glTexParameteri(3553, 33169, 1)",
                             "GL11.glTexParameteri(3553, 10241, 9986)", "GL11.glTexParameterf(3553, 34046, 4.0)"),
                gravado("GL11.glTex"));
        assertEquals(Arrays.asList(200, 0, 0, 255), box(rgba(t, 0, 0)));
        // (0, 1) touches both opaque pixels: their average; alpha stays 0.
        assertEquals(Arrays.asList(100, 0, 50, 0), box(rgba(t, 0, 1)));
        // (2, 1) is one step from the blue pixel in the first pass.
        assertEquals(Arrays.asList(0, 0, 100, 0), box(rgba(t, 2, 1)));
        // (2, 2) is two diagonal steps from (0, 0) and (1, 0): filled in the second pass.
        assertTrue(rgba(t, 2, 2)[0] != 9 || rgba(t, 2, 2)[2] != 9);
        assertEquals(Arrays.asList(9, 9, 9, 0), box(rgba(t, 3, 3)));
        assertEquals(Arrays.asList(9, 9, 9, 0), box(rgba(t, 5, 5)));
        assertEquals(Arrays.asList(9, 9, 9, 0), box(rgba(t, 0, 3)));

        // Uploaded again: no second fill, no second message; the card without the extension gets no anisotropy.
        t.r.put((3 * 6 + 0) * 4 + 0, (byte) 9);
        GLContext.getCapabilities().GL_EXT_texture_filter_anisotropic = false;
        t.r.put(0 * 4 + 3, (byte) 0);
        assertEquals("|", saida(() -> QuorvelVisual.antesUpload(t)));
        assertEquals(3, gravado("GL11.glTex").size());
        assertEquals(Arrays.asList(200, 0, 0, 0), box(rgba(t, 0, 0)));
        GLContext.getCapabilities().GL_EXT_texture_filter_anisotropic = true;

        // Other textures, the module off, short buffers: nothing.
        bio outra = textura(2, 2);
        outra.m = "items";
        QuorvelVisual.antesUpload(outra);
        bio curta = textura(4, 4);
        curta.r = ByteBuffer.allocateDirect(4 * 4 * 4 - 1);
        QuorvelVisual.preencherTransparentes(curta);
        QuorvelConfig.definirModulo("mipmap", false);
        QuorvelVisual.antesUpload(textura(2, 2));
        assertEquals(Arrays.asList(), gravado("GL11.glTex"));
        QuorvelConfig.anisotropico = 0;
    }

    static List<Integer> box(int[] v) {
        List<Integer> l = new ArrayList<Integer>();
        for (int i : v) l.add(i);
        return l;
    }

    /** Records the gradients the screens draw. */
    static final class Gradientes extends Pintor {
        final List<String> feitos = new ArrayList<String>();
        boolean falhar;

        @Override
        public void gradiente(int x1, int y1, int x2, int y2, int cima, int baixo) {
            if (falhar) throw new IllegalStateException("pintor quebrado");
            feitos.add(x1 + " " + y1 + " " + x2 + " " + y2 + " " + Integer.toHexString(cima) + " "
                    + Integer.toHexString(baixo));
        }
    }

    @Test
    public void desfoqueEntraEm180msRefazTexturasETrocaDeTamanho() {
        Gradientes p = new Gradientes();
        Pintor.atual = p;
        axr tela = new axr();
        tela.a(jogo, 427, 240);
        Set<Integer> antes = GL11.texturasVivas();
        assertTrue(QuorvelVisual.fundoMenu(tela));
        List<String> cores = gravado("GL11.glColor4f");
        assertTrue(cores.toString(), cores.contains("GL11.glColor4f(1.0, 1.0, 1.0, 0.0)"));
        assertEquals("0 0 427 240 101010 101010", p.feitos.remove(0));
        equilibrado();
        agora += 90;
        assertTrue(QuorvelVisual.fundoMenu(tela));
        assertTrue(gravado("GL11.glColor4f").contains("GL11.glColor4f(1.0, 1.0, 1.0, 0.5)"));
        assertEquals("0 0 427 240 28101010 40101010", p.feitos.remove(0));
        agora += 90;
        assertTrue(QuorvelVisual.fundoMenu(tela));
        // The copies: the screen at full size, then a half, a quarter, an eighth and back (multiples of 8).
        List<String> copias = new ArrayList<String>();
        for (String s : gravado("GL11.glCopyTexSubImage2D")) copias.add(s.replaceAll("\\(\\d+, ", "("));
        assertEquals(Arrays.asList("GL11.glCopyTexSubImage2D(854, 480)", "GL11.glCopyTexSubImage2D(424, 240)",
                             "GL11.glCopyTexSubImage2D(212, 120)", "GL11.glCopyTexSubImage2D(106, 60)",
                             "GL11.glCopyTexSubImage2D(212, 120)", "GL11.glCopyTexSubImage2D(424, 240)"),
                copias);
        assertEquals("0 0 427 240 50101010 80101010", p.feitos.remove(0));
        Set<Integer> feitas = GL11.texturasVivas();
        feitas.removeAll(antes);
        assertEquals(2, feitas.size());
        // Another screen starts at 0 again; a new display size replaces both textures.
        jogo.c = 1000;
        axr outra = new axr();
        outra.a(jogo, 500, 240);
        assertTrue(QuorvelVisual.fundoMenu(outra));
        assertEquals("0 0 500 240 101010 101010", p.feitos.remove(0));
        Set<Integer> novas = GL11.texturasVivas();
        novas.removeAll(antes);
        assertEquals(2, novas.size());
        assertTrue(Arrays.asList(novas, feitas).toString(), !novas.removeAll(feitas));
        equilibrado();

        // Below 16 × 16: no blur, but the gradient is drawn and the game's background skipped.
        jogo.c = 15;
        agora += 500;
        assertTrue(QuorvelVisual.fundoMenu(outra));
        assertEquals(Arrays.asList(), gravado("GL11.glCopyTexSubImage2D"));
        assertEquals("0 0 500 240 50101010 80101010", p.feitos.remove(0));

        // No world, the module off: the game draws its own.
        jogo.e = null;
        assertFalse(QuorvelVisual.fundoMenu(outra));
        jogo.e = new bds();
        QuorvelConfig.definirModulo("desfoque", false);
        assertFalse(QuorvelVisual.fundoMenu(outra));
        QuorvelConfig.definirModulo("desfoque", true);

        // A failure: off for the game run, its textures deleted, GL balanced.
        jogo.c = 854;
        p.falhar = true;
        String s = saida(() -> assertFalse(QuorvelVisual.fundoMenu(outra)));
        assertEquals(
                "|[QuorvelCliente] desfoque dos menus desligado por erro: java.lang.IllegalStateException: pintor quebrado",
                s);
        assertEquals(antes, GL11.texturasVivas());
        equilibrado();
        p.falhar = false;
        assertFalse(QuorvelVisual.fundoMenu(outra));
        assertTrue(p.feitos.isEmpty());
    }

    @Test
    public void neblinaChuvaFovFixoEAnimacoes() {
        QuorvelConfig.definirModulo("sem_nevoa", true);
        QuorvelVisual.glEnable(2912);
        QuorvelVisual.glEnable(3042);
        assertEquals(Arrays.asList("GL11.glEnable(3042)"), gravado("GL11.glEnable"));
        GL11.glDisable(3042);
        QuorvelConfig.definirModulo("sem_nevoa", false);
        QuorvelVisual.glEnable(2912);
        assertEquals(Arrays.asList("GL11.glEnable(2912)"), gravado("GL11.glEnable"));
        GL11.glDisable(2912);
        QuorvelConfig.definirModulo("fov_fixo", true);
        assertEquals(1.0F, QuorvelVisual.fovJogador(1.15F), 0);
        QuorvelConfig.definirModulo("fov_fixo", false);
        assertEquals(1.15F, QuorvelVisual.fovJogador(1.15F), 0);
        assertEquals(6, QuorvelVisual.chunksPorQuadro());
        QuorvelConfig.definirModulo("animacoes", false);
        assertTrue(QuorvelVisual.semAnimacoes());
        equilibrado();
    }
}
