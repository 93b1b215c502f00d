import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.input.Keyboard;

/** The live texture-pack switch from textura.properties, and the developer test mode on F9. */
public class QuorvelTexturasTest {
    static long agora = 20_000_000;
    static File pasta;
    net.minecraft.client.Minecraft jogo;
    bjp zip, pasta2, outro;

    @BeforeClass
    public static void iniciar() throws Exception {
        pasta = BancadaInterface.iniciar("texturas", () -> agora);
    }

    @Before
    public void limpo() {
        jogo = new net.minecraft.client.Minecraft();
        zip = new bjp("Pacote A.zip", new File(pasta, "Pacote A.zip"), "Pacote A.zip", null);
        pasta2 = new bjp("Pacote A", new File(pasta, "Pacote A"), "Pacote A", null);
        outro = new bjp("outro.ZIP", new File(pasta, "outro.ZIP"), "outro.ZIP", null);
        jogo.D.e.addAll(Arrays.<bjt>asList(zip, pasta2, outro));
        QuorvelTexturas.arquivo = null;
        QuorvelTexturas.lido = QuorvelTexturas.conferido = 0;
        QuorvelTexturas.falhas = 0;
        teste.Registro.tirar();
    }

    /** Writes the file with the given modification time, three seconds later on the clock, and looks. */
    String olhar(String conteudo, long quando) throws IOException {
        File f = new File(QuorvelConfig.pasta(), "textura.properties");
        f.getParentFile().mkdirs();
        Files.write(f.toPath(), conteudo.getBytes(StandardCharsets.ISO_8859_1));
        assertTrue(f.setLastModified(quando));
        agora += 3000;
        return QuorvelVisualTest.saida(() -> QuorvelTexturas.tique(jogo));
    }

    List<String> efeitos() {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("jogo bju.a") || s.startsWith("jogo bge.c") || s.startsWith("jogo bfy.a")
                    || s.startsWith("QuorvelTela.actionBar"))
                l.add(s);
        }
        return l;
    }

    @Test
    public void trocaDePacotePelaTabela() throws Exception {
        long t = (QuorvelTexturas.inicio / 1000 + 10) * 1000;
        // {file text, output, effects}; each row a newer modification time.
        Object[][] casos = {
                {"pacote=Pacote A.zip\n", "|",
                        "[jogo bju.a bjp Pacote A.zip, jogo bge.c, jogo bfy.a, QuorvelTela.actionBar(\"§7Pacote de textura: Pacote A\", 60)]"},
                {"pacote=Pacote A.zip\n", "|", "[]"},
                {"pacote=pacote a.zip\n", "[QuorvelCliente] texturas: pacote nao encontrado: pacote a.zip|", "[]"},
                {"pacote=DeFaUlT\n", "|",
                        "[jogo bju.a padrao, jogo bge.c, jogo bfy.a, QuorvelTela.actionBar(\"§7Texturas padrao do jogo\", 60)]"},
                {"# sem pacote\n", "|", "[]"},
                {"pacote=  outro.ZIP  \n", "|",
                        "[jogo bju.a bjp outro.ZIP, jogo bge.c, jogo bfy.a, QuorvelTela.actionBar(\"§7Pacote de textura: outro\", 60)]"},
                {"pacote=Pacote A\n", "|",
                        "[jogo bju.a bjp Pacote A, jogo bge.c, jogo bfy.a, QuorvelTela.actionBar(\"§7Pacote de textura: Pacote A\", 60)]"},
                {"pacote=Pacote\n", "[QuorvelCliente] texturas: pacote nao encontrado: Pacote|", "[]"},
        };
        for (Object[] c : casos) {
            t += 1000;
            assertEquals(Arrays.toString(c), c[1], olhar((String) c[0], t));
            assertEquals(Arrays.toString(c), c[2], efeitos().toString());
        }
        // The same modification time is not read again; a look within 3 s does not happen.
        assertEquals("|", olhar("pacote=Pacote A.zip\n", t));
        assertEquals("[]", efeitos().toString());
        Files.write(new File(QuorvelConfig.pasta(), "textura.properties").toPath(),
                "pacote=Pacote A.zip\n".getBytes(StandardCharsets.ISO_8859_1));
        new File(QuorvelConfig.pasta(), "textura.properties").setLastModified(t + 5000);
        agora += 2999;
        QuorvelTexturas.tique(jogo);
        assertEquals("[]", efeitos().toString());
        // Without a world the renderer is not reloaded.
        jogo.e = null;
        agora += 1;
        QuorvelTexturas.tique(jogo);
        assertEquals(
                "[jogo bju.a bjp Pacote A.zip, jogo bge.c, QuorvelTela.actionBar(\"§7Pacote de textura: Pacote A\", 60)]",
                efeitos().toString());
    }

    @Test
    public void primeiraOlhadaIgnoraEscolhaAnteriorAoInicio() throws Exception {
        long antes = (QuorvelTexturas.inicio / 1000 - 60) * 1000;
        assertEquals("|", olhar("pacote=Pacote A.zip\n", antes));
        assertEquals("[]", efeitos().toString());
        // Seen again with a newer time: applied, even when that time is still before the start.
        assertEquals("|", olhar("pacote=Pacote A.zip\n", antes + 1000));
        assertEquals(4, efeitos().size());
        // A first sighting after the start is applied (the JVM's start, not the class's first use).
        QuorvelTexturas.lido = 0;
        assertEquals("|", olhar("pacote=outro.ZIP\n", (QuorvelTexturas.inicio / 1000 + 1) * 1000));
        assertEquals(4, efeitos().size());
        assertTrue(QuorvelTexturas.inicio <= java.lang.management.ManagementFactory.getRuntimeMXBean().getStartTime());
    }

    @Test
    public void maisDeTresFalhasParamDeVez() throws Exception {
        long t = (QuorvelTexturas.inicio / 1000 + 100) * 1000;
        jogo.D = null;
        for (int i = 1; i <= 4; i++) {
            String s = olhar("pacote=Pacote A.zip\n", t += 1000);
            assertEquals(i == 1 ? "|[QuorvelCliente] texturas: java.lang.NullPointerException" : "|",
                    s.replaceAll(":[^:]*$", "").replaceAll("Exception.*", "Exception"));
            assertEquals(i, QuorvelTexturas.falhas);
        }
        jogo.D = new bju();
        jogo.D.e.add(zip);
        assertEquals("|", olhar("pacote=Pacote A.zip\n", t += 1000));
        assertEquals("[]", efeitos().toString());
    }

    @Test
    public void modoDeTesteNoF9() throws Exception {
        File capa = new File(pasta, "capa.png");
        Files.write(capa.toPath(), new byte[32768]);
        System.setProperty("quorvel.capa", capa.getPath());
        try {
            bdv eu = jogo.g;
            eu.A = 30;
            Keyboard.segurar(67, true);
            QuorvelTeste.tick(jogo);
            List<String> l = new ArrayList<String>();
            for (String s : teste.Registro.tirar()) {
                if (s.startsWith("QuorvelTela.") || s.startsWith("QuorvelHolo.definir")
                        || s.startsWith("QuorvelCapas.definir"))
                    l.add(s);
            }
            double x = 10.5 - Math.sin(Math.toRadians(30)) * 4, z = -3.25 + Math.cos(Math.toRadians(30)) * 4;
            assertEquals(
                    Arrays.asList("QuorvelCapas.definir(\"Jogador\", \"teste\")",
                            "QuorvelTela.titulo(\"§6§lSOBREVIVENTE\", \"§fO evento comeca em 10s\", 10, 70, 20)",
                            "QuorvelTela.actionBar(\"§aPesca: §f+1 Salmao §7(estamina 87/120)\", 100)",
                            "QuorvelTela.notificacao(264, \"Conquista!\", \"Primeiro diamante\", 120)",
                            "QuorvelTela.notificacao(388, \"Entrega recebida\", \"§fSeu §dVIP Ametista§f foi ativado\", 120)",
                            "QuorvelTela.elemento(\"combate\", 1, 0, \"§cEm combate: §f12s\")",
                            "QuorvelHolo.definir(1, " + x + ", 64.5, " + z + ", String;)"),
                    l);
            // Held: no second sequence; no player: nothing.
            QuorvelTeste.tick(jogo);
            Keyboard.segurar(67, false);
            QuorvelTeste.tick(jogo);
            jogo.g = null;
            Keyboard.segurar(67, true);
            QuorvelTeste.tick(jogo);
            assertEquals(Arrays.asList(), QuorvelVisualTest.gravado("QuorvelTela."));
            // A file above the channel's limit ends the sequence before anything is sent.
            jogo.g = eu;
            Keyboard.segurar(67, false);
            QuorvelTeste.tick(jogo);
            Files.write(capa.toPath(), new byte[32769]);
            Keyboard.segurar(67, true);
            try {
                QuorvelTeste.tick(jogo);
                throw new AssertionError("sem falha");
            } catch (IOException e) {
                assertEquals("teste: " + capa.getPath() + " tem 32769 bytes, mais que 32768", e.getMessage());
            }
            for (String s : teste.Registro.tirar()) assertTrue(s, !s.matches("Quorvel(Tela|Capas|Holo)\\..*"));
        } finally {
            System.clearProperty("quorvel.capa");
            Keyboard.segurar(67, false);
        }
    }
}
