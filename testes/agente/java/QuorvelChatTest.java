import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import org.junit.After;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.opengl.GL11;

/** Senders, mentions and chat heads on hostile server text, on the test game and the recording GL. */
public class QuorvelChatTest {
    net.minecraft.client.Minecraft jogo;
    BancadaInterface.Captura pintor;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("chat");
    }

    @Before
    public void limpo() {
        jogo = BancadaInterface.jogo();
        jogo.g.bS = "Joao";
        for (String n : new String[] {"Joao", "Bob", "Bobby", "Al", "\u00a7aZed", "Ana_Paula"})
            jogo.g.a.c.add(new NaLista(n, 20));
        QuorvelChat.zerar();
        QuorvelSkins.zerar();
        pintor = new BancadaInterface.Captura();
        Pintor.atual = pintor;
        teste.Registro.tirar();
    }

    @After
    public void fim() {
        Pintor.atual = new Pintor();
    }

    private static List<String> sons() {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith("jogo som ")) l.add(s.substring(9));
        return l;
    }

    @Test
    public void textoHostilNuncaQuebraNemMudaOQueSeDesenha() {
        String longa = new String(new char[100_000]).replace('\0', 'x');
        String[] linhas = {"", "\u00a7", "abc\u00a7", "\u00a7x texto", "\u00a7\u00a7\u00a7", "\u00a7r\u00a7r\u00a7r",
                "\u00a7r\u00a7r\u00a7r\u00a70", "\u00a7r\u00a7r\u00a7r\u00a7g\u00a71\u00a7rOi",
                "\u00a7r\u00a7r\u00a7r\u00a70\u00a7z\u00a7rOi", "\u00a7r\u00a7r\u00a7r\u00a7\u00e9\u00a71\u00a7rOi",
                "\u00a7r\u00a7r\u00a7r\u00a7\uff10\u00a71\u00a7rOi",
                "\u00a7r\u00a7r\u00a7r\u00a70\u00a7\u0661\u00a7rOi", "\u00a7r\u00a7r\u00a7rx0\u00a71\u00a7rOi", longa,
                longa + ": " + longa};
        QuorvelChat.nicks[1] = "Bob";
        for (String s : linhas) {
            pintor.textos.clear();
            QuorvelChat.linha(jogo.q, s, 2, 30, 0xFFFFFFFF);
            assertEquals(s.length() > 50 ? s.substring(0, 50) : s, Arrays.asList("2 " + s), pintor.textos);
            assertEquals(0, pintor.vertices.size());
            // No sender in any of them: the message is what the server sent.
            assertEquals(s.length() > 50 ? s.substring(0, 50) : s, s, QuorvelChat.marcar(s));
        }
        assertNull(QuorvelChat.marcar(null));
        // A marker for a slot without a name: the text after it, at the line's place.
        pintor.textos.clear();
        QuorvelChat.linha(jogo.q, QuorvelChat.marca(200) + "Oi", 2, 30, 0xFFFFFFFF);
        assertEquals(Arrays.asList("2 Oi"), pintor.textos);

        assertEquals("abc", QuorvelChat.semCodigos("a\u00a7lb\u00a7\u00a7c\u00a7"));
        assertEquals(-1, QuorvelChat.vagaDaLinha("\u00a7r\u00a7r\u00a7r\u00a7A\u00a7F"));
        assertEquals(0xAF, QuorvelChat.vagaDaLinha("\u00a7r\u00a7r\u00a7r\u00a7A\u00a7F\u00a7r"));
    }

    @Test
    public void remetentePorEtiquetaENomeDaLista() {
        QuorvelConfig.definirModulo("mencao", false);
        String p48 = new String(new char[44]).replace('\0', '.') + " Bob";
        Object[][] casos = {
                {"[VIP] Bob: oi", "Bob"},
                {"<Bobby> oi", "Bobby"},
                {"[Bob] Bobby: oi", "Bobby"},
                {"\u00a7c[Adm] \u00a7aZed\u00a7f: oi", "Zed"},
                {"Ana_Paula> e ai", "Ana_Paula"},
                {"Al: oi", null},
                {"Bobo: oi", null},
                {"oi Bob", null},
                {": Bob", null},
                {p48 + ": oi", null},
                {p48.substring(1) + ": oi", "Bob"},
                {"Bob disse> " + p48 + ": oi", "Bob"},
        };
        for (Object[] c : casos) {
            QuorvelChat.zerar();
            String m = (String) c[0];
            String r = QuorvelChat.marcar(m);
            if (c[1] == null) {
                assertEquals(m, m, r);
            } else {
                assertEquals(m, QuorvelChat.marca(0) + m, r);
                assertEquals(m, c[1], QuorvelChat.nicks[0]);
            }
        }
        assertEquals(48, (p48 + ": oi").indexOf(": "));
    }

    @Test
    public void mencaoSoComPalavraInteiraENuncaDoProprioJogador() {
        QuorvelConfig.definirModulo("cabecas_chat", false);
        String[][] casos = {
                {"<Bob> oi joao!", "\u00a76\u00a7l\u00bb\u00a7r <Bob> oi \u00a7e\u00a7ljoao\u00a7r!"},
                {"<Bob> JOAO, Joao e joao",
                        "\u00a76\u00a7l\u00bb\u00a7r <Bob> \u00a7e\u00a7lJOAO\u00a7r, \u00a7e\u00a7lJoao\u00a7r e \u00a7e\u00a7ljoao\u00a7r"},
                {"<Bob> \u00a7ajoao\u00a7f ok",
                        "\u00a76\u00a7l\u00bb\u00a7r <Bob> \u00a7a\u00a7e\u00a7ljoao\u00a7r\u00a7f ok"},
                {"<Bob> joaozinho", null},
                {"<Bob> joao_1", null},
                {"<Bob> joao2 e 2joao", null},
                {"<Joao> oi joao", null},
                {"<joao> oi Joao", null},
                {"Joao e Bob: oi", null},
                {"joao sem remetente", null},
        };
        for (String[] c : casos) {
            BancadaInterface.agora += 2000;
            String r = QuorvelChat.marcar(c[0]);
            assertEquals(c[0], c[1] == null ? c[0] : c[1], r);
            assertEquals(c[0], c[1] == null ? Arrays.asList() : Arrays.asList("random.orb 0.8 1.0"), sons());
        }
        // The sound at most every 1.5 s; the highlight every time.
        BancadaInterface.agora += 2000;
        QuorvelChat.marcar("<Bob> joao");
        BancadaInterface.agora += 1500;
        assertTrue(QuorvelChat.marcar("<Bob> joao").contains("\u00a7e\u00a7ljoao"));
        BancadaInterface.agora += 1;
        QuorvelChat.marcar("<Bob> joao");
        assertEquals(Arrays.asList("random.orb 0.8 1.0", "random.orb 0.8 1.0"), sons());
        // An own name under 3 characters is never mentioned.
        jogo.g.bS = "Al";
        assertEquals("<Bob> Al", QuorvelChat.marcar("<Bob> Al"));
        // Both modules off, or no player: unchanged.
        jogo.g.bS = "Joao";
        QuorvelConfig.definirModulo("mencao", false);
        assertEquals("<Bob> joao", QuorvelChat.marcar("<Bob> joao"));
        QuorvelConfig.definirModulo("mencao", true);
        jogo.g = null;
        assertEquals("<Bob> joao", QuorvelChat.marcar("<Bob> joao"));
        assertEquals(Arrays.asList(), sons());
    }

    @Test
    public void cabecasEmVagasCircularesDesenhadasDaSkinOuDoPadrao() throws Exception {
        assertEquals("\u00a7r\u00a7r\u00a7r\u00a70\u00a7a\u00a7r", QuorvelChat.marca(10));
        assertEquals(12, QuorvelChat.marca(255).length());
        // 256 senders fill the table; the 257th takes slot 0 again; a known name keeps its slot.
        for (int i = 0; i < 256; i++) assertEquals(i, QuorvelChat.vaga("J" + i));
        assertEquals(5, QuorvelChat.vaga("J5"));
        assertEquals(0, QuorvelChat.vaga("Novo"));
        assertEquals(1, QuorvelChat.vaga("Outro"));
        QuorvelChat.zerar();

        // Bob has a 64 x 64 agent skin, Bobby none (the game's default texture, 32 high).
        BufferedImage img = new BufferedImage(64, 64, BufferedImage.TYPE_INT_ARGB);
        ByteArrayOutputStream png = new ByteArrayOutputStream();
        ImageIO.write(img, "png", png);
        QuorvelSkins.recebida("Bob", png.toByteArray());
        String deBob = QuorvelChat.marcar("<Bob> oi");
        String deBobby = QuorvelChat.marcar("<Bobby> oi");
        assertEquals(QuorvelChat.marca(1) + "<Bobby> oi", deBobby);

        Object[][] casos = {
                // line, colour, head texture height (0: no head), alpha, text drawn
                {deBob, 0xFFFFFFFF, 64, 1.0F, "12 <Bob> oi"},
                {deBobby, 0x80FFFFFF, 32, 128 / 255.0F, "12 <Bobby> oi"},
                {deBobby, 0x05FFFFFF, 32, 1.0F, "12 <Bobby> oi"},
                {deBobby, 0x00FFFFFF, 32, 1.0F, "12 <Bobby> oi"},
        };
        for (boolean misturaAntes : new boolean[] {true, false}) {
            for (Object[] c : casos) {
                pintor.textos.clear();
                pintor.vertices.clear();
                Instrumentos.de(jogo.p).porNome = null;
                if (misturaAntes) GL11.glEnable(3042);
                String antes = GL11.estado();
                teste.Registro.tirar();
                QuorvelChat.linha(jogo.q, (String) c[0], 2, 30, (Integer) c[1]);
                assertEquals(antes, GL11.estado());
                if (misturaAntes) GL11.glDisable(3042);
                assertEquals(Arrays.asList(c[4]), pintor.textos);
                assertEquals(8, pintor.vertices.size());
                double h = ((Integer) c[2]).doubleValue();
                double[] rosto = pintor.vertices.get(0), chapeu = pintor.vertices.get(6);
                assertEquals(Arrays.toString(rosto), 2.0, rosto[0], 0);
                assertEquals(8.0 / 64, rosto[2], 1e-6);
                assertEquals(8.0 / h, rosto[3], 1e-6);
                assertEquals(48.0 / 64, chapeu[2], 1e-6);
                assertEquals(16.0 / h, chapeu[3], 1e-6);
                assertEquals(h == 32 ? "/mob/char.png" : null, Instrumentos.de(jogo.p).porNome);
                List<String> cores = new ArrayList<String>();
                for (String s : teste.Registro.tirar())
                    if (s.startsWith("GL11.glColor4f")) cores.add(s);
                assertEquals(Arrays.asList("GL11.glColor4f(1.0, 1.0, 1.0, " + c[3] + ")",
                                     "GL11.glColor4f(1.0, 1.0, 1.0, 1.0)"),
                        cores);
            }
        }

        // Heads off: the text at the line's place, no head.
        QuorvelConfig.definirModulo("cabecas_chat", false);
        pintor.textos.clear();
        pintor.vertices.clear();
        QuorvelChat.linha(jogo.q, deBob, 2, 30, 0xFFFFFFFF);
        assertEquals(Arrays.asList("2 <Bob> oi"), pintor.textos);
        assertEquals(0, pintor.vertices.size());

        // A tessellator failure mid-head: GL as before, the text still drawn at the line's place.
        QuorvelConfig.definirModulo("cabecas_chat", true);
        pintor.quebrar = true;
        pintor.textos.clear();
        String antes = GL11.estado();
        QuorvelChat.linha(jogo.q, deBobby, 2, 30, 0xFFFFFFFF);
        assertEquals(antes, GL11.estado());
        assertEquals(Arrays.asList("2 <Bobby> oi"), pintor.textos);
        bgd.a.b();
        bgd.a.a();
    }
}
