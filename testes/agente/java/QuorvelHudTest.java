import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;
import org.lwjgl.opengl.Display;

/**
 * The HUD driver, the editor and the settings screen on the test game's classes, with the
 * recording copies of the agent's classes ahead on the class path (teste.Registro shows the
 * action-bar texts and the GL balance) and a fake clock.
 */
public class QuorvelHudTest {
    static long agora = 1_000_000;
    static java.io.File pasta;
    net.minecraft.client.Minecraft jogo;

    @BeforeClass
    public static void pasta() throws Exception {
        pasta = BancadaInterface.iniciar("hud", () -> agora);
    }

    @Before
    public void limpo() {
        jogo = new net.minecraft.client.Minecraft();
        Arrays.fill(QuorvelHud.falhas, 0);
        QuorvelHud.editando = false;
        QuorvelHud.edicao = null;
        QuorvelHud.placarEscondido = false;
        QuorvelHud.teclaPlacarAntes = false;
        QuorvelConfig.definirHud(new HashMap<String, float[]>());
        BancadaInterface.modulosPadrao();
        for (int k = 0; k < 256; k++) Keyboard.segurar(k, false);
        for (int b = 0; b < 8; b++) Mouse.segurar(b, false);
        teste.Registro.tirar();
    }

    private void quadro() {
        agora += 16;
        QuorvelHud.desenhar(jogo, 0.5F);
    }

    private static List<String> gravado(String prefixo) {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith(prefixo)) l.add(s);
        return l;
    }

    private static String err(Runnable r) {
        PrintStream antes = System.err;
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        System.setErr(new PrintStream(b, true));
        try {
            r.run();
        } finally {
            System.setErr(antes);
        }
        return b.toString();
    }

    @Test
    public void casosDoHud() {
        // All info lines off: no block and no rectangle.
        for (String m :
                new String[] {"fps", "cps", "ping", "coords", "bussola", "sprint", "combo", "alcance", "saturacao"}) {
            QuorvelConfig.definirModulo(m, false);
        }
        quadro();
        assertNull(QuorvelHud.retangulos[0]);

        // (1, 1, 1) at the bottom-right whatever the size; on a screen smaller than the block, at 0.
        Map<String, float[]> pos = new HashMap<String, float[]>();
        pos.put("keystrokes", new float[] {1, 1, 1});
        pos.put("info", new float[] {1, 1, 2});
        QuorvelConfig.definirModulo("fps", true);
        QuorvelConfig.definirHud(pos);
        quadro();
        assertArrayEquals(new int[] {427 - 58, 240 - 72, 58, 72}, QuorvelHud.retangulos[3]);
        int[] info = QuorvelHud.retangulos[0];
        assertEquals(427, info[0] + info[2]);
        assertEquals(240, info[1] + info[3]);
        jogo.c = 40;
        jogo.d = 40;
        quadro();
        assertEquals(0, QuorvelHud.retangulos[3][0]);
        assertEquals(0, QuorvelHud.retangulos[3][1]);

        // Default places on 427 × 240.
        QuorvelConfig.definirHud(new HashMap<String, float[]>());
        jogo.c = 854;
        jogo.d = 480;
        quadro();
        assertArrayEquals(new int[] {427 - 58 - 3, 240 - 72 - 26, 58, 72}, QuorvelHud.retangulos[3]);
        assertEquals(1, QuorvelHud.retangulos[0][0]);
    }

    @Test
    public void placarEscondidoComAvisoEOEditorAindaMostra() {
        are objetivo = new are();
        arg ana = new arg(objetivo.a, objetivo, "Ana");
        ana.c(3);
        Instrumentos.pontos(objetivo).add(ana);
        awv fonte = jogo.q;
        Keyboard.segurar(Keyboard.getKeyIndex("P"), true);
        quadro();
        assertEquals(Arrays.asList("QuorvelTela.actionBar(\"§7Placar escondido §8(P mostra)\", 40)"),
                gravado("QuorvelTela.actionBar"));
        assertTrue(QuorvelHud.placarInicio(objetivo, 240, 427, fonte));
        QuorvelHud.editando = true;
        QuorvelHud.edicao = new HashMap<String, float[]>();
        assertFalse(QuorvelHud.placarInicio(objetivo, 240, 427, fonte));
        // Without numbers (on by default) "Arena" (5 × 6 pixels) is the widest: the game's own rectangle: the game's own rectangle, right-centred.
        assertArrayEquals(new int[] {427 - 30 - 5, 120 + 3 - 9 - 10, 34, 19}, QuorvelHud.retangulos[5]);
        Keyboard.segurar(Keyboard.getKeyIndex("P"), false);
        quadro();
        Keyboard.segurar(Keyboard.getKeyIndex("P"), true);
        quadro();
        assertEquals(
                Arrays.asList("QuorvelTela.actionBar(\"§7Placar de volta\", 40)"), gravado("QuorvelTela.actionBar"));
    }

    @Test
    public void blocoQueFalhaParaDepoisDe21QuadrosComDuasLinhasEGlEquilibrado() {
        Instrumentos.vivo(jogo.g).efeitos = new ArrayList<ml>() {
            @Override
            public java.util.Iterator<ml> iterator() {
                throw new IllegalStateException("quebrado");
            }
        };
        String erros = err(() -> {
            for (int n = 0; n < 30; n++) {
                quadro();
                Display.update();
            }
        });
        String[] linhas = erros.trim().split("\n");
        assertEquals(
                Arrays.asList("[QuorvelCliente] modulo bloco pocoes falhou: java.lang.IllegalStateException: quebrado",
                        "[QuorvelCliente] modulo bloco pocoes desligado: java.lang.IllegalStateException: quebrado"),
                Arrays.asList(linhas));
        assertEquals(21, QuorvelHud.falhas[QuorvelHud.BLOCO0 + 1]);
        List<String> gl = gravado("Display.update");
        assertEquals(30, gl.size());
        for (String s : gl) assertEquals("Display.update(\"equilibrado\")", s);
        assertNull(QuorvelHud.retangulos[1]);
    }

    @Test
    public void pocoesTempoECores() {
        String[][] casos = {{"1", "1", "90", "Velocidade II 1:30"}, {"5", "0", "45", "Forca 0:45"},
                {"2", "4", "3600", "Lentidao V **:**"}, {"21", "5", "5", "Efeito 21 6 0:05"},
                {"19", "0", "61", "Veneno 1:01"}};
        for (String[] c : casos) {
            assertEquals(c[3],
                    QuorvelHud.textoPocao(Integer.parseInt(c[0]), Integer.parseInt(c[1]), Integer.parseInt(c[2])));
        }
        assertEquals(QuorvelHud.VERMELHO, QuorvelHud.corPocao(1, 10));
        assertEquals(QuorvelHud.LARANJA, QuorvelHud.corPocao(19, 11));
        assertEquals(QuorvelHud.AZUL, QuorvelHud.corPocao(1, 11));
    }

    @Test
    public void bussola() {
        Object[][] casos = {{0F, "Sul (S)"}, {22.4F, "Sul (S)"}, {22.5F, "Sudoeste (SO)"}, {90F, "Oeste (O)"},
                {180F, "Norte (N)"}, {270F, "Leste (L)"}, {-90F, "Leste (L)"}, {337.5F, "Sul (S)"},
                {720F + 135F, "Noroeste (NO)"}, {-22.6F, "Sudeste (SE)"}};
        for (Object[] c : casos) assertEquals(String.valueOf(c[0]), c[1], QuorvelHud.direcao((Float) c[0]));
    }

    @Test
    public void editorRodaEArrasta() {
        quadro();
        QuorvelHudTela tela = new QuorvelHudTela(null);
        jogo.a(tela);
        assertTrue(QuorvelHud.editando);
        quadro();
        int[] r = QuorvelHud.retangulos[3].clone();
        // Never moved: the wheel stores its current place first, then scales.
        QuorvelHudTela.rodar(3, 1, 427, 240);
        float[] p = QuorvelHud.edicao.get("keystrokes");
        assertEquals(1.25F, p[2], 0);
        assertEquals(r[0], Math.round(p[0] * (427 - r[2])));
        assertEquals(r[1], Math.round(p[1] * (240 - r[3])));
        for (int n = 0; n < 10; n++) QuorvelHudTela.rodar(3, 1, 427, 240);
        assertEquals(2.5F, QuorvelHud.edicao.get("keystrokes")[2], 0);
        QuorvelHudTela.rodar(3, -1, 427, 240);
        assertEquals(2.25F, QuorvelHud.edicao.get("keystrokes")[2], 0);
        // Dragged to the far left and top: fractions clamp at 0.
        quadro();
        QuorvelHudTela.arrastar(3, -50, -50, 427, 240);
        assertEquals(0F, QuorvelHud.edicao.get("keystrokes")[0], 0);
        assertEquals(2.25F, QuorvelHud.edicao.get("keystrokes")[2], 0);
        // "Concluido" saves; leaving clears the editing state.
        tela.a(new awg(1, 0, 0, 100, 20, "Concluido"));
        assertFalse(QuorvelHud.editando);
        assertNull(QuorvelHud.edicao);
        assertEquals(2.25F, QuorvelConfig.hudPos("keystrokes")[2], 0);
    }

    /** A left click through the game's own click loop over the button list, then the screen's next frame. */
    private void clicar(axr t, int x, int y) {
        t.a(x, y, 0);
        if (jogo.s == t) t.a(x, y, 0.5F);
    }

    private void clicar(axr t, int id) {
        awg b = botao(t, id);
        clicar(t, b.c + b.a / 2, b.d + b.b / 2);
    }

    private void digitar(axr t, String texto) {
        for (char c : texto.toCharArray()) t.a(c, Keyboard.getKeyIndex(String.valueOf(c).toUpperCase()));
    }

    private QuorvelConfigTela abrirConfig(int aba) {
        QuorvelConfigTela.abaAtual = aba;
        QuorvelConfigTela t = new QuorvelConfigTela(null);
        jogo.a(t);
        t.a(0, 0, 0.5F);
        return t;
    }

    private static List<String> comandos() {
        List<String> l = new ArrayList<String>();
        for (QuorvelConfig.Macro m : QuorvelConfig.macros()) l.add(m.comando);
        return l;
    }

    @Test
    public void editorDeMacros() {
        QuorvelConfig.definirMacros(new ArrayList<QuorvelConfig.Macro>());
        QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_HUD);
        clicar(t, 900 + QuorvelConfigTela.ABA_MACROS);
        // One click, one row: the rebuilt list's new "+ Novo macro" is not under the same click.
        clicar(t, 400);
        assertEquals(1, t.teclas.size());
        for (int n = 1; n < 20; n++) {
            clicar(t, 400);
            assertEquals(n + 1, t.teclas.size());
        }
        assertEquals(3, t.pagina);
        assertEquals(Keyboard.getKeyIndex("F6"), (int) t.teclas.get(9));
        // "/" alone is not stored, the row stays; the new row's field has the keys.
        assertEquals(0, QuorvelConfig.macros().size());
        digitar(t, "bau");
        assertEquals(Arrays.asList("/bau"), comandos());
        assertEquals("F6", QuorvelConfig.macros().get(0).nomeTecla);
        assertFalse(botao(t, 400).g);
        clicar(t, 400);
        assertEquals(20, t.teclas.size());
        // Down to 6 rows by the first "x" of each page; the only row of the second page removed moves back to the first.
        int[] paginas = {3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1};
        for (int n = 0; n < paginas.length - 1; n++) {
            assertEquals(paginas[n], t.pagina);
            clicar(t, 300 + t.pagina * QuorvelConfigTela.POR_PAGINA);
            assertEquals(19 - n, t.teclas.size());
        }
        assertEquals(6, t.teclas.size());
        assertEquals(1, t.pagina);
        clicar(t, 300 + 5);
        assertEquals(0, t.pagina);
        assertEquals(5, t.teclas.size());
        assertEquals(-1, t.esperando);
        for (int r = 0; r < 5; r++) botao(t, 300 + r);
        t.b();
    }

    @Test
    public void teclasSoChegamAoCampoDaPaginaMostrada() {
        List<QuorvelConfig.Macro> seis = new ArrayList<QuorvelConfig.Macro>();
        for (int n = 0; n < 6; n++)
            seis.add(new QuorvelConfig.Macro(Keyboard.getKeyIndex("F" + (n + 1)), "F" + (n + 1), "/m" + n));
        // Which row's field is clicked, then the clicks that leave its page or tab.
        Object[][] casos = {
                {0, new int[] {402}},
                {5, new int[] {900 + QuorvelConfigTela.ABA_HUD, 900 + QuorvelConfigTela.ABA_MACROS}},
                {5, new int[] {401}},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirMacros(seis);
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_MACROS);
            int linha = (Integer) c[0];
            if (linha >= QuorvelConfigTela.POR_PAGINA) clicar(t, 402);
            QuorvelConfigTela.Campo campo = t.campos.get(linha);
            clicar(t, campo.x + 4, campo.y + 4);
            assertTrue(campo.focado);
            for (int id : (int[]) c[1]) clicar(t, id);
            digitar(t, "z");
            String caso = linha + " " + Arrays.toString((int[]) c[1]);
            assertEquals(caso, Arrays.asList("/m0", "/m1", "/m2", "/m3", "/m4", "/m5"), comandos());
            t.b();
        }
    }

    private static List<String> teclasEComandos() {
        List<String> l = new ArrayList<String>();
        for (QuorvelConfig.Macro m : QuorvelConfig.macros()) l.add(m.nomeTecla + "=" + m.comando);
        return l;
    }

    /** Macros F1=/m0, F2=/m1 ... on `n` keys; `antes` gets them as teclasEComandos gives them. */
    private static List<QuorvelConfig.Macro> macrosDeF1(int n, List<String> antes) {
        List<QuorvelConfig.Macro> l = new ArrayList<QuorvelConfig.Macro>();
        for (int i = 0; i < n; i++) {
            l.add(new QuorvelConfig.Macro(Keyboard.getKeyIndex("F" + (i + 1)), "F" + (i + 1), "/m" + i));
            antes.add("F" + (i + 1) + "=/m" + i);
        }
        return l;
    }

    @Test
    public void cliqueQueTiraALinhaDaVistaNaoDeixaCampoNemTeclaArmada() {
        List<String> antes = new ArrayList<String>();
        List<QuorvelConfig.Macro> seis = macrosDeF1(6, antes);
        // The row whose field is clicked (true) or whose key picker is armed (false), then the clicks,
        // each through the click loop alone, and a "z" typed before the next frame.
        Object[][] casos = {
                {true, 2, new int[] {400}},
                {false, 2, new int[] {400}},
                {false, 1, new int[] {402}},
                {false, 3, new int[] {301}},
                {false, 4, new int[] {304}},
                {false, 0, new int[] {900 + QuorvelConfigTela.ABA_HUD, 900 + QuorvelConfigTela.ABA_MACROS}},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirMacros(seis);
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_MACROS);
            int linha = (Integer) c[1];
            if ((Boolean) c[0]) {
                QuorvelConfigTela.Campo campo = t.campos.get(linha);
                clicar(t, campo.x + 4, campo.y + 4);
                assertTrue(campo.focado);
            } else {
                clicar(t, 200 + linha);
                assertEquals(linha, t.esperando);
            }
            int[] cliques = (int[]) c[2];
            for (int n = 0; n < cliques.length; n++) {
                awg b = botao(t, cliques[n]);
                t.a(b.c + b.a / 2, b.d + b.b / 2, 0);
                if (n < cliques.length - 1) t.a(0, 0, 0.5F);
            }
            digitar(t, "z");
            String caso = Arrays.toString(c);
            List<String> esperado = new ArrayList<String>(antes);
            if (cliques[0] >= 300 && cliques[0] < 400) esperado.remove(cliques[0] - 300);
            assertEquals(caso, esperado, teclasEComandos());
            assertEquals(caso, -1, t.esperando);
            // At the next frame the new row's field takes the keys.
            t.a(0, 0, 0.5F);
            digitar(t, "z");
            if (cliques[0] == 400) esperado.add("F7=/z");
            assertEquals(caso, esperado, teclasEComandos());
            jogo.a((axr) null);
        }
    }

    @Test
    public void linhaNovaSoTomaAsTeclasNaPaginaMostrada() {
        List<String> antes = new ArrayList<String>();
        List<QuorvelConfig.Macro> sete = macrosDeF1(7, antes);
        // After "+ Novo macro", the clicks that leave the new row's page, the first before the next frame.
        int[][] casos = {
                {401},
                {900 + QuorvelConfigTela.ABA_HUD, 900 + QuorvelConfigTela.ABA_MACROS},
                {900 + QuorvelConfigTela.ABA_MACROS},
        };
        for (int[] cliques : casos) {
            QuorvelConfig.definirMacros(sete);
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_MACROS);
            clicar(t, 402);
            assertEquals(1, t.pagina);
            awg novo = botao(t, 400);
            t.a(novo.c + novo.a / 2, novo.d + novo.b / 2, 0);
            for (int id : cliques) {
                awg b = botao(t, id);
                t.a(b.c + b.a / 2, b.d + b.b / 2, 0);
                t.a(0, 0, 0.5F);
            }
            String caso = Arrays.toString(cliques);
            assertEquals(caso, 0, t.pagina);
            for (QuorvelConfigTela.Campo c : t.campos) assertFalse(caso, c.focado);
            digitar(t, "z");
            assertEquals(caso, antes, teclasEComandos());
            jogo.a((axr) null);
        }
    }

    /** Keys through the screen's key loop: a character, or Backspace, Delete, Left, Right for \b, \u007f, <, >. */
    private void teclar(axr t, String teclas) {
        for (char c : teclas.toCharArray()) {
            int codigo = c == '\b' ? 14 : c == '\u007f' ? 211 : c == '<' ? 203 : c == '>' ? 205 : 0;
            if (codigo == 0) t.a(c, Keyboard.getKeyIndex(String.valueOf(c).toUpperCase()));
            else t.a('\0', codigo);
        }
    }

    @Test
    public void campoDoMacroGuardaSoCaracteresInteiros() {
        String rosto = new String(Character.toChars(0x1F600));
        String alto = rosto.substring(0, 1), baixo = rosto.substring(1);
        String x97 = new String(new char[97]).replace('\0', 'x');
        String[][] casos = {
                // stored command, keys typed at its end, command stored after them
                {"/" + x97 + "a", rosto + "b", "/" + x97 + "ab"},
                {"/" + x97, rosto + "b", "/" + x97 + rosto},
                {"/ab", rosto + "\b", "/ab"},
                {"/a", rosto + "b<<\b", "/" + rosto + "b"},
                {"/a" + rosto + "b", "<<\u007f", "/ab"},
                {"/a" + rosto + "b", "<<>\b", "/ab"},
                {"/a", baixo + "b" + alto + "c", "/abc"},
        };
        for (String[] c : casos) {
            QuorvelConfig.definirMacros(Arrays.asList(new QuorvelConfig.Macro(Keyboard.getKeyIndex("F6"), "F6", c[0])));
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_MACROS);
            QuorvelConfigTela.Campo campo = t.campos.get(0);
            clicar(t, campo.x + 4, campo.y + 4);
            teclar(t, c[1]);
            assertEquals(c[0] + " " + c[1], Arrays.asList(c[2]), comandos());
            assertEquals(c[2], campo.texto);
            jogo.a((axr) null);
        }
        // A long text shows its end, never from the middle of a character.
        StringBuilder longo = new StringBuilder("/");
        for (int n = 0; n < 20; n++) longo.append(rosto);
        QuorvelConfig.definirMacros(
                Arrays.asList(new QuorvelConfig.Macro(Keyboard.getKeyIndex("F6"), "F6", longo + "a")));
        QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_MACROS);
        teste.Registro.tirar();
        t.a(0, 0, 0.5F);
        String visivel = null;
        for (String l : gravado("jogo awv.a "))
            if (l.endsWith(rosto + "a")) visivel = l.substring("jogo awv.a ".length());
        assertTrue(visivel, visivel.startsWith(rosto) && visivel.length() % 2 == 1);
        t.b();
    }

    @Test
    public void repeticaoDeTeclasComoOJogoDeixou() {
        // The game's repeat before the screen, the tab, the button that opens the next screen (0: none); Escape there.
        Object[][] casos = {
                {false, QuorvelConfigTela.ABA_HUD, 580},
                {false, QuorvelConfigTela.ABA_VIDEO, 530},
                {false, QuorvelConfigTela.ABA_HUD, 0},
                {true, QuorvelConfigTela.ABA_HUD, 580},
        };
        for (Object[] c : casos) {
            boolean antes = (Boolean) c[0];
            Keyboard.enableRepeatEvents(antes);
            QuorvelConfigTela t = abrirConfig((Integer) c[1]);
            assertTrue(Keyboard.areRepeatEventsEnabled());
            if ((Integer) c[2] != 0) {
                clicar(t, (Integer) c[2]);
                assertTrue(jogo.s != t);
            }
            jogo.s.a('\0', 1);
            // Escape in the HUD editor goes back to the settings screen; a second one leaves it.
            if ((Integer) c[2] == 580) {
                assertTrue(jogo.s == t);
                jogo.s.a('\0', 1);
            }
            assertNull(jogo.s);
            assertEquals(Arrays.toString(c), antes, Keyboard.areRepeatEventsEnabled());
        }
        Keyboard.enableRepeatEvents(false);
    }

    @Test
    public void escapeNoEditorVoltaAsConfiguracoesEODizNoRodape() {
        // Window size (GUI scale auto), moved or not before Escape.
        Object[][] casos = {{1280, 720, true}, {1920, 1080, true}, {1280, 720, false}};
        for (Object[] c : casos) {
            String caso = Arrays.toString(c);
            jogo.c = (Integer) c[0];
            jogo.d = (Integer) c[1];
            boolean moveu = (Boolean) c[2];
            QuorvelConfigTela config = abrirConfig(QuorvelConfigTela.ABA_HUD);
            clicar(config, 580);
            axr editor = jogo.s;
            assertTrue(editor instanceof QuorvelHudTela);
            quadro();
            if (moveu) QuorvelHudTela.arrastar(3, 10, 10, 427, 240);
            QuorvelTela.limpar();
            editor.a('\0', 1);
            assertTrue("Escape volta as configuracoes: " + caso, jogo.s == config);
            assertFalse(QuorvelHud.editando);
            assertTrue(QuorvelConfig.hud().isEmpty());
            assertEquals("nenhum aviso por baixo do painel: " + caso, 0, QuorvelTela.avisos.size());

            // Drawn with the pointer still on the button that opened the editor, whose tip it beats.
            awg b = botao(config, 580);
            List<String> nota = rodape(config, b.c + 2, b.d + 2, "\u00a7e");
            if (!moveu) {
                assertEquals(caso, Arrays.asList(), nota);
                continue;
            }
            int largura = config.px + config.pw - 112 - (config.conteudoCx - 152);
            assertTrue(caso + " " + nota, nota.size() >= 1 && nota.size() <= 4);
            StringBuilder junto = new StringBuilder();
            for (String l : nota) {
                assertTrue(caso + ": " + l + " passa de " + largura, jogo.q.a(l) <= largura);
                junto.append(junto.length() == 0 ? "" : " ").append(l.substring(2));
            }
            assertEquals(caso, QuorvelHudTela.NAO_SALVO, junto.toString());
            // Until the player acts on the screen: then the tips come back.
            clicar(config, 1, 1);
            assertEquals(caso, Arrays.asList(), rodape(config, b.c + 2, b.d + 2, "\u00a7e"));
            jogo.a((axr) null);
        }
    }

    /** The footer lines drawn in colour cor with the pointer at (mx, my). */
    private static List<String> rodape(QuorvelConfigTela t, int mx, int my, String cor) {
        teste.Registro.tirar();
        t.a(mx, my, 0.5F);
        List<String> l = new ArrayList<String>();
        for (String s : gravado("jogo awv.a " + cor)) l.add(s.substring("jogo awv.a ".length()));
        return l;
    }

    @Test
    public void configIlegivelEDitaNaTelaEOBotaoFicaComoOArquivo() throws Exception {
        java.io.File f = new java.io.File(pasta, "quorvel/config.properties");
        byte[] bom = Files.readAllBytes(f.toPath());
        int fps = 100 + QuorvelConfigTela.indice("fps");
        try {
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_HUD);
            String antes = botao(t, fps).e;
            Files.write(f.toPath(), "quebrada=\\uZZZZ\n".getBytes("ISO-8859-1"));
            assertTrue(f.setLastModified(f.lastModified() + 5000));
            err(() -> clicar(t, fps));
            assertEquals("o botao mostra o que o arquivo tem", antes, botao(t, fps).e);
            teste.Registro.tirar();
            t.a(0, 0, 0.5F);
            boolean dito = false;
            for (String l : gravado("jogo awv.a ")) dito |= l.contains("\u00a7cconfig.properties esta ilegivel");
            assertTrue("o rodape diz que nada foi salvo", dito);
            jogo.a((axr) null);
        } finally {
            Files.write(f.toPath(), bom);
            assertTrue(f.setLastModified(f.lastModified() + 10_000));
            QuorvelConfig.reler();
        }
        assertNull(QuorvelConfig.falhaAoSalvar);
    }

    @Test
    public void intervaloDoAutoClickSoValeInteiroAoSairDoCampo() {
        // Keys typed into the field holding 100, how it is left, the interval stored after it.
        Object[][] casos = {
                {"\b\b\b", "enter", 100},
                {"\b\b\b", "escape", 100},
                {"\b\b", "clique", 1},
                {"\b\b\b50", "enter", 50},
                {"\b\b\b0", "enter", QuorvelConfig.AUTO_MIN},
                {"99999", "aba", QuorvelConfig.AUTO_MAX},
                {"\b\b\b150", "escape", 150},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirAutoClick(QuorvelConfig.autoTecla, QuorvelConfig.autoMouse, 0, 100);
            QuorvelConfigTela t = abrirConfig(QuorvelConfigTela.ABA_AUTO);
            QuorvelConfigTela.Campo campo = t.campoIntervalo;
            clicar(t, campo.x + 4, campo.y + 4);
            assertTrue(campo.focado);
            teclar(t, (String) c[0]);
            String caso = Arrays.toString(c);
            assertEquals("nada vale pela metade: " + caso, 100, QuorvelConfig.autoIntervalo);
            switch ((String) c[1]) {
                case "enter": t.a('\r', 28); break;
                case "escape": t.a('\0', 1); break;
                case "clique": clicar(t, 1, 1); break;
                default: clicar(t, 900 + QuorvelConfigTela.ABA_HUD); break;
            }
            assertEquals(caso, (int) (Integer) c[2], QuorvelConfig.autoIntervalo);
            assertEquals(caso, String.valueOf(c[2]), campo.texto);
            jogo.a((axr) null);
        }
    }

    @Test
    public void ciclosERodape() {
        assertEquals(24, QuorvelConfigTela.proximo(QuorvelConfigTela.DIST_NPCS, 100));
        assertEquals(0, QuorvelConfigTela.proximo(QuorvelConfigTela.DIST_NPCS, 64));
        assertEquals(16, QuorvelConfigTela.proximo(QuorvelConfigTela.DIST_NPCS, 0));
        assertEquals(59, QuorvelConfigTela.DESCRICOES.size());
        assertEquals(29, QuorvelConfigTela.DICAS_BOTAO.size());
        for (String m : QuorvelConfig.MODULOS) {
            boolean sem = m.equals("capas") || m.equals("skins") || m.equals("ping_tab");
            assertEquals(m, !sem, QuorvelConfigTela.DESCRICOES.containsKey(m));
        }
        QuorvelConfig.proibirPorNome("combo");
        assertEquals("Combo: §6Bloqueado aqui", QuorvelConfigTela.rotuloModulo("combo"));
        assertTrue(QuorvelConfigTela.textoDica(100 + QuorvelConfigTela.indice("combo"))
                           .endsWith(" §6(Bloqueado aqui pelo servidor.)"));
        QuorvelConfig.proibirPorNome(null);
        assertEquals(Arrays.asList("mais.servidor.com", 25565),
                Arrays.asList(QuorvelMenu.hostEPorta("mais.servidor.com:abc")));
        assertEquals(Arrays.asList("h", 25570), Arrays.asList(QuorvelMenu.hostEPorta("h:25570")));
        assertEquals(Arrays.asList(":1", 25565), Arrays.asList(QuorvelMenu.hostEPorta(":1")));
    }

    @Test
    public void teclaNoBotaoDoMouseMostraOBotao() {
        QuorvelConfig.definirModulo("keystrokes", true);
        // The game lets a key binding take a mouse button (code button - 100).
        jogo.z.I.d = -100;
        jogo.z.J.d = -98;
        quadro();
        List<String> rotulos = gravado("jogo awv.b ");
        assertTrue(rotulos.toString(),
                rotulos.containsAll(
                        Arrays.asList("jogo awv.b Button 1", "jogo awv.b Button 3", "jogo awv.b S", "jogo awv.b D")));
        assertEquals(0, QuorvelHud.falhas[QuorvelHud.BLOCO0 + 3]);
    }

    @Test
    public void entrarNoServidorAbreATelaDeConexao() {
        String antes = QuorvelConfig.servidor;
        QuorvelConfig.servidor = "jogar.exemplo.com:25603";
        try {
            QuorvelMenu menu = new QuorvelMenu();
            menu.g = jogo;
            menu.a(new awg(1, 0, 0, 200, 20, "Entrar no Quorvel"));
            assertTrue(String.valueOf(jogo.s), jogo.s instanceof bdn);
            assertEquals(Arrays.asList("jogo conectar jogar.exemplo.com 25603"), gravado("jogo conectar"));
        } finally {
            QuorvelConfig.servidor = antes;
        }
    }

    private static QuorvelBotao botao(axr t, int id) {
        for (Object o : t.k)
            if (((awg) o).f == id) return (QuorvelBotao) o;
        throw new AssertionError("sem botao " + id);
    }
}
