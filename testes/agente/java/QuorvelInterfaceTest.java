import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** The game interface tweaks on the test game's classes and the recording GL. */
public class QuorvelInterfaceTest {
    net.minecraft.client.Minecraft jogo;
    awh chat;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("interface");
    }

    @Before
    public void limpo() {
        jogo = BancadaInterface.jogo();
        jogo.g.bS = "Joao";
        jogo.g.a.c.add(new NaLista("Bob", 20));
        chat = new awh(jogo);
        QuorvelInterface.zerar();
        QuorvelChat.zerar();
        teste.Registro.tirar();
    }

    /** A message through hook 37 into the game's chat. */
    private void receber(String m, int id) {
        chat.a(QuorvelInterface.chat(chat, m, id, false), id, 0, false);
    }

    private List<String> desenhadas() {
        List<String> l = new ArrayList<String>();
        for (Object o : Instrumentos.linhas(chat)) l.add(((LinhaChat) o).texto());
        return l;
    }

    private List<String> mensagens() {
        List<String> l = new ArrayList<String>();
        for (Object o : Instrumentos.mensagens(chat)) l.add(((LinhaChat) o).texto());
        return l;
    }

    @Test
    public void chatCompactoJuntaRepeticoesSeguidas() {
        receber("antes", 0);
        for (int i = 0; i < 3; i++) receber("Servidor reiniciando", 0);
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x3)", "antes"), desenhadas());
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x3)", "antes"), mensagens());

        // A line with an id of its own resets the count; the same text after it starts again at 1.
        receber("Servidor reiniciando", 7);
        receber("Servidor reiniciando", 0);
        receber("Servidor reiniciando", 0);
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x2)", "Servidor reiniciando",
                             "Servidor reiniciando \u00a77(x3)", "antes"),
                desenhadas());

        // Another message in between: no joining.
        receber("a", 0);
        receber("b", 0);
        receber("a", 0);
        assertEquals(Arrays.asList("a", "b", "a"), desenhadas().subList(0, 3));

        // A message that wraps to three lines: all three replaced, continuation lines indented.
        Instrumentos.linhas(chat).clear();
        Instrumentos.mensagens(chat).clear();
        String longa = "uma mensagem comprida que o chat quebra em varias linhas porque passa da largura de trezentos e"
                + " vinte pixels que o jogo de teste tem, e mais um pouco";
        receber(longa, 0);
        assertEquals(3, Instrumentos.linhas(chat).size());
        receber(longa, 0);
        List<String> juntas = jogo.q.c(longa + " \u00a77(x2)", 320);
        assertEquals(3, juntas.size());
        assertEquals(juntas.get(0), desenhadas().get(2));
        assertEquals(" " + juntas.get(2), desenhadas().get(0));
        assertEquals(Arrays.asList(longa + " \u00a77(x2)"), mensagens());

        // A message with a sender keeps its head marker in front of the joined line.
        Instrumentos.linhas(chat).clear();
        receber("<Bob> oi", 0);
        receber("<Bob> oi", 0);
        assertEquals(Arrays.asList(QuorvelChat.marca(0) + "<Bob> oi \u00a77(x2)"), desenhadas());

        // Lines gone from the chat (cleared by the game): the repeat is new, nothing removed.
        Instrumentos.linhas(chat).clear();
        Instrumentos.mensagens(chat).clear();
        receber("x", 0);
        Instrumentos.linhas(chat).clear();
        receber("x", 0);
        assertEquals(Arrays.asList("x"), desenhadas());

        // Module off: every line as it came; a refresh of the chat is left alone.
        QuorvelConfig.definirModulo("chat_compacto", false);
        receber("x", 0);
        assertEquals(Arrays.asList("x", "x"), desenhadas());
        QuorvelConfig.definirModulo("chat_compacto", true);
        receber("y", 0);
        assertEquals("y", QuorvelInterface.chat(chat, "y", 0, true));
        assertEquals(null, QuorvelInterface.chat(chat, null, 0, false));
        receber("y", 0);
        assertEquals("y \u00a77(x2)", desenhadas().get(0));
    }

    @Test
    public void chatQueFalhaDevolveAMensagem() {
        receber("z", 0);
        awh quebrado = new awh(jogo) {
            @Override
            public int f() {
                throw new IllegalStateException("quebrado");
            }
        };
        assertEquals("z", QuorvelInterface.chat(quebrado, "z", 0, false));
        // The failure forgot the last message: the next one is new.
        receber("z", 0);
        assertEquals("z", desenhadas().get(0));
    }

    @Test
    public void placarSemNumeros() {
        Pattern regra = Pattern.compile("(: )?\u00a7c-?[0-9]+$");
        String[][] casos = {
                {"Ana: \u00a7c12", "Ana"},
                {"\u00a7c12", ""},
                {"\u00a7c-3", ""},
                {"Ana: \u00a7c-", "Ana: \u00a7c-"},
                {"Ana:\u00a7c5", "Ana:"},
                {"Ana \u00a7c5", "Ana "},
                {"Ana: \u00a7a12", "Ana: \u00a7a12"},
                {"Ana: \u00a7C12", "Ana: \u00a7C12"},
                {"Ana: \u00a7c12x", "Ana: \u00a7c12x"},
                {"\u00a7c\u00a7c1", "\u00a7c"},
                {"Pontos: \u00a7c1 e \u00a7c2", "Pontos: \u00a7c1 e "},
                {"Ana: \u00a7c--1", "Ana: \u00a7c--1"},
                {"12", "12"},
                {"", ""},
                {"\u00a7", "\u00a7"},
                {"c5", "c5"},
                {": \u00a7c5", ""},
        };
        for (String[] c : casos) {
            Matcher m = regra.matcher(c[0]);
            assertEquals(c[0], m.find() ? c[0].substring(0, m.start()) : c[0], c[1]);
            assertEquals(c[0], c[1], QuorvelInterface.placar(c[0]));
        }
        assertEquals(null, QuorvelInterface.placar(null));
        QuorvelConfig.definirModulo("placar_limpo", false);
        assertEquals("Ana: \u00a7c12", QuorvelInterface.placar("Ana: \u00a7c12"));
    }

    private static List<String> gravado(String... prefixos) {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            for (String p : prefixos)
                if (s.startsWith(p)) l.add(s);
        }
        return l;
    }

    /** The GL state the game's in-game interface has: texturing, alpha test and blending on. */
    private static String estadoDoJogo(boolean culling) {
        Display.update();
        GL11.glEnable(GL11.GL_TEXTURE_2D);
        GL11.glEnable(GL11.GL_ALPHA_TEST);
        GL11.glEnable(GL11.GL_BLEND);
        if (culling) GL11.glEnable(GL11.GL_CULL_FACE);
        GL11.glLineWidth(1.0F);
        GL11.tirarVertices();
        teste.Registro.tirar();
        return GL11.estado();
    }

    /** Times the opacity crosses its middle in 10 s: how fast it pulses. */
    private static int pulsos(int vida) {
        float lo = 1, hi = 0;
        for (long t = 0; t < 10_000; t++) {
            lo = Math.min(lo, QuorvelInterface.alfaVinheta(vida, t));
            hi = Math.max(hi, QuorvelInterface.alfaVinheta(vida, t));
        }
        float meio = (lo + hi) / 2;
        int n = 0;
        boolean acima = QuorvelInterface.alfaVinheta(vida, 0) > meio;
        for (long t = 1; t < 10_000; t++) {
            boolean a = QuorvelInterface.alfaVinheta(vida, t) > meio;
            if (a != acima) n++;
            acima = a;
        }
        return n;
    }

    @Test
    public void vinhetaSoComVidaBaixaPulsandoMaisRapidoPertoDoFim() {
        for (int h : new int[] {-1, 0, 7, 20}) assertEquals(0.0F, QuorvelInterface.alfaVinheta(h, 12345), 0);
        assertTrue(pulsos(2) + " " + pulsos(5), pulsos(2) > pulsos(5) * 3 / 2);
        assertEquals(pulsos(1), pulsos(2));
        assertEquals(pulsos(3), pulsos(6));
        // Strongest at one half heart, never above 0.75.
        float max1 = 0, max6 = 0;
        for (long t = 0; t < 2000; t++) {
            max1 = Math.max(max1, QuorvelInterface.alfaVinheta(1, t));
            max6 = Math.max(max6, QuorvelInterface.alfaVinheta(6, t));
        }
        assertEquals(0.75F, max1, 0.001F);
        assertEquals(0.375F, max6, 0.001F);
        assertEquals(240 * (0.16F + 0.10F * 5 / 6), QuorvelInterface.faixaVinheta(2, 427, 240), 0.001F);

        for (boolean culling : new boolean[] {true, false}) {
            // Health 2: four bands of 4 vertices, outer corners red at the pulse's opacity, inner ones clear.
            jogo.g.aS = 2;
            String antes = estadoDoJogo(culling);
            QuorvelInterface.vinheta(jogo, 427, 240);
            assertEquals(antes, GL11.estado());
            assertEquals(16, GL11.tirarVertices());
            String alfa =
                    "GL11.glColor4f(0.75, 0.0, 0.0, " + QuorvelInterface.alfaVinheta(2, BancadaInterface.agora) + ")";
            String claro = "GL11.glColor4f(0.75, 0.0, 0.0, 0.0)";
            List<String> l = gravado("GL11.glColor4f", "GL11.glBegin", "GL11.glShadeModel");
            assertEquals(Arrays.asList("GL11.glShadeModel(7425)", "GL11.glBegin(7)", alfa, claro, alfa, claro, alfa,
                                 claro, alfa, claro, "GL11.glShadeModel(7424)", "GL11.glColor4f(1.0, 1.0, 1.0, 1.0)"),
                    l);

            // A driver failure inside the quads: the state is put back all the same.
            GL11.falharEm = 6;
            QuorvelInterface.vinheta(jogo, 427, 240);
            assertEquals(antes, GL11.estado());
            GL11.falharEm = 0;
            GL11.tirarVertices();
            assertEquals(1, gravado("GL11.glBegin").size());

            // Health 7, no survival interface, or the module off: nothing drawn.
            jogo.g.aS = 7;
            QuorvelInterface.vinheta(jogo, 427, 240);
            jogo.g.aS = 2;
            Instrumentos.de(jogo.b).sobrevivencia = false;
            QuorvelInterface.vinheta(jogo, 427, 240);
            Instrumentos.de(jogo.b).sobrevivencia = true;
            QuorvelConfig.definirModulo("vinheta", false);
            QuorvelInterface.vinheta(jogo, 427, 240);
            QuorvelConfig.definirModulo("vinheta", true);
            assertEquals(0, GL11.tirarVertices());
            assertEquals(Arrays.asList(), gravado("GL11.glBegin"));
            assertEquals(antes, GL11.estado());
        }
        Display.update();
    }

    @Test
    public void miraEmCadaEstiloComGlEquilibrado() {
        QuorvelConfig.definirModulo("mira", true);
        awx gui = new awx();
        // style, colour index, vertices, colours of the outline and fill passes
        Object[][] casos = {
                {0, 1, 32, "0.0, 0.0, 0.0, 0.55", "1.0, 1.0, 1.0, 0.95"},
                {1, 2, 40, "0.0, 0.0, 0.0, 0.55", "1.0, 0.2509804, 0.2509804, 0.95"},
                {2, 0, 8, "1.0, 1.0, 1.0, 0.55", "0.0, 0.0, 0.0, 0.95"},
                {3, 5, 8 + 2 * QuorvelInterface.PONTOS_DO_CIRCULO, "0.0, 0.0, 0.0, 0.55",
                        "0.3137255, 1.0, 0.3137255, 0.95"},
        };
        for (boolean misturaAntes : new boolean[] {true, false}) {
            for (Object[] c : casos) {
                QuorvelConfig.definirInterface(0, (Integer) c[0], (Integer) c[1]);
                String antes = estadoDoJogo(false);
                if (!misturaAntes) GL11.glDisable(GL11.GL_BLEND);
                antes = GL11.estado();
                QuorvelInterface.mira(gui, 206, 113, 0, 0, 16, 16);
                assertEquals(antes, GL11.estado());
                assertEquals(c[2], GL11.tirarVertices());
                List<String> l = gravado("GL11.glColor4f", "GL11.glBegin", "GL11.glLineWidth", "jogo awx.b");
                List<String> esperado = new ArrayList<String>();
                for (String cor : new String[] {(String) c[3], (String) c[4]}) {
                    esperado.add("GL11.glColor4f(" + cor + ")");
                    esperado.add("GL11.glBegin(7)");
                    if ((Integer) c[0] == 3) {
                        esperado.add("GL11.glLineWidth(" + (cor == c[3] ? "3.0" : "1.5") + ")");
                        esperado.add("GL11.glBegin(2)");
                        esperado.add("GL11.glLineWidth(1.0)");
                    }
                }
                esperado.add("GL11.glColor4f(1.0, 1.0, 1.0, 1.0)");
                assertEquals("estilo " + c[0], esperado, l);
            }
        }
        // A failure on the way: GL as before and the game's own crosshair instead.
        QuorvelConfig.definirInterface(0, 3, 1);
        String antes = estadoDoJogo(false);
        GL11.falharEm = 40;
        QuorvelInterface.mira(gui, 206, 113, 0, 0, 16, 16);
        GL11.falharEm = 0;
        assertEquals(antes, GL11.estado());
        assertEquals(Arrays.asList("jogo awx.b 206 113"), gravado("jogo awx.b"));
        // Module off: the game's call with the same place.
        QuorvelConfig.definirModulo("mira", false);
        QuorvelInterface.mira(gui, 206, 113, 0, 0, 16, 16);
        assertEquals(Arrays.asList("jogo awx.b 206 113"), gravado("jogo awx.b", "GL11.glBegin"));
        Display.update();
    }

    @Test
    public void contornoENomes() {
        Object[][] casos = {
                {0, 0.4F, 2.0F, "0.0, 0.0, 0.0, 0.75", "3.0"},
                {3, 0.4F, 2.0F, "0.2509804, 0.8784314, 1.0, 0.85", "3.0"},
                {6, 0.4F, 5.0F, "0.7529412, 0.3764706, 1.0, 0.85", "5.0"},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirInterface((Integer) c[0], 1, 1);
            QuorvelInterface.corContorno(0.0F, 0.0F, 0.0F, (Float) c[1]);
            QuorvelInterface.larguraContorno((Float) c[2]);
            assertEquals(Arrays.asList("GL11.glColor4f(" + c[3] + ")", "GL11.glLineWidth(" + c[4] + ")"),
                    gravado("GL11.glColor4f", "GL11.glLineWidth"));
        }
        awv fonte = new awv();
        QuorvelInterface.fundoNome(bgd.a, 0.0F, 0.0F, 0.0F, 0.25F);
        QuorvelInterface.textoNome(fonte, "Bob", -10, 0, 553648127);
        QuorvelInterface.textoNome(fonte, "Bob", -10, 0, -1);
        assertEquals(
                Arrays.asList("jogo bgd.a 0.0 0.0 0.0 0.42", "jogo awv.b Bob", "jogo awv.a Bob"), gravado("jogo "));

        QuorvelConfig.definirModulo("contorno", false);
        QuorvelConfig.definirModulo("nomes", false);
        QuorvelInterface.corContorno(0.0F, 0.0F, 0.0F, 0.4F);
        QuorvelInterface.larguraContorno(2.0F);
        QuorvelInterface.fundoNome(bgd.a, 0.0F, 0.0F, 0.0F, 0.25F);
        QuorvelInterface.textoNome(fonte, "Bob", -10, 0, -1);
        assertEquals(Arrays.asList("GL11.glColor4f(0.0, 0.0, 0.0, 0.4)", "GL11.glLineWidth(2.0)",
                             "jogo bgd.a 0.0 0.0 0.0 0.25", "jogo awv.b Bob"),
                gravado("GL11.glColor4f", "GL11.glLineWidth", "jogo "));
    }
}
