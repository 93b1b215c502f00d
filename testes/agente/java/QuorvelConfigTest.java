import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.FileInputStream;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import java.util.Properties;
import org.junit.After;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The agent's settings store on real files, with the LWJGL stand-in's key names. */
public class QuorvelConfigTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    @After
    public void zerar() {
        QuorvelConfig.zerar();
    }

    private File arquivo() {
        return new File(tmp.getRoot(), "quorvel/config.properties");
    }

    private void escrever(String... linhas) throws Exception {
        arquivo().getParentFile().mkdirs();
        Files.write(arquivo().toPath(), String.join("\n", linhas).getBytes(StandardCharsets.ISO_8859_1));
    }

    private Properties lido() throws Exception {
        Properties p = new Properties();
        try (InputStream in = new FileInputStream(arquivo())) {
            p.load(in);
        }
        return p;
    }

    @Test
    public void semArquivoOPrimeiroLerGravaTudoMigrado() throws Exception {
        QuorvelConfig.iniciar(tmp.getRoot());
        Properties p = lido();
        assertEquals("4", p.getProperty("padroes"));
        assertEquals("1", p.getProperty("modulo.sem_nevoa"));
        assertEquals("64", p.getProperty("entidades.distancia"));
        // Modules, autoclick side and interval (no trigger key yet), six keys, 14 numbers, padroes.
        assertEquals(62 + 2 + 6 + 14 + 1, p.size());
        assertEquals("C", p.getProperty("zoom.tecla"));
        assertEquals("esq", p.getProperty("autoclick.botao"));
        assertTrue(QuorvelConfig.aplicarPadroesVideo && QuorvelConfig.aplicarNuvens);
        String texto = new String(Files.readAllBytes(arquivo().toPath()), StandardCharsets.ISO_8859_1);
        assertTrue(texto, texto.startsWith("#" + QuorvelConfig.COMENTARIO + "\n#"));
        assertFalse(new File(arquivo().getPath() + ".jogo").exists());
    }

    @Test
    public void migracaoDoNivel2() throws Exception {
        escrever("padroes=2", "modulo.sem_nevoa=0", "entidades.distancia=0");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertFalse(QuorvelConfig.escolhido("sem_nevoa"));
        assertFalse(QuorvelConfig.aplicarPadroesVideo);
        assertTrue(QuorvelConfig.aplicarNuvens);
        assertEquals(64, QuorvelConfig.distEntidades);
        assertEquals("4", lido().getProperty("padroes"));
    }

    @Test
    public void valoresLimitesEPadroes() throws Exception {
        escrever("padroes=4", "modulo.fps=TRUE", "modulo.cps=1 ", "modulo.coords=true", "video.antialias=6",
                "hologramas.distancia=0", "npcs.distancia=200", "mira.estilo=x", "autoclick.intervalo=0",
                "autoclick.tecla=mouse4", "autoclick.botao=DIR", "zoom.tecla=  z ", "brilho.tecla=NAOEXISTE",
                "servidor=  jogar.exemplo:25565  ", "modulo.inexistente=1");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertTrue(QuorvelConfig.escolhido("fps"));
        assertFalse(QuorvelConfig.escolhido("cps"));
        assertTrue(QuorvelConfig.escolhido("coords"));
        assertEquals(4, QuorvelConfig.antialias);
        assertEquals(8, QuorvelConfig.distHologramas);
        assertEquals(128, QuorvelConfig.distNpcs);
        assertEquals(1, QuorvelConfig.miraEstilo);
        assertEquals(1, QuorvelConfig.autoIntervalo);
        assertEquals(3, QuorvelConfig.autoMouse);
        assertEquals(-1, QuorvelConfig.autoTecla);
        assertEquals("MOUSE4", QuorvelConfig.nomeTeclaAuto());
        assertEquals(1, QuorvelConfig.autoBotao);
        assertEquals(44, QuorvelConfig.zoomTecla);
        assertEquals(34, QuorvelConfig.brilhoTecla);
        assertEquals("jogar.exemplo:25565", QuorvelConfig.servidor);
        assertFalse(QuorvelConfig.ligado("inexistente"));
        int[][] antialias = {{1, 0}, {2, 2}, {3, 2}, {7, 4}, {8, 8}, {99, 8}, {-1, 0}};
        for (int[] c : antialias) {
            escrever("padroes=4", "video.antialias=" + c[0]);
            QuorvelConfig.reler();
            assertEquals("antialias " + c[0], c[1], QuorvelConfig.antialias);
        }
        escrever("padroes=4", "video.antialias=muito");
        QuorvelConfig.reler();
        assertEquals(4, QuorvelConfig.antialias);
    }

    @Test
    public void macrosComLacunasENomesDesconhecidos() throws Exception {
        StringBuilder longo = new StringBuilder("/");
        for (int i = 0; i < 120; i++) longo.append('x');
        escrever("padroes=4", "macro.1.tecla=f6", "macro.1.comando= /spawn ", "macro.3.tecla=NAOHA",
                "macro.3.comando=/x", "macro.4.tecla=F7", "macro.4.comando=   ", "macro.7.tecla=F8",
                "macro.7.comando=" + longo, "macro.41.tecla=F9", "macro.41.comando=/longe", "macro.2.tecla=F1");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertEquals(2, QuorvelConfig.macros().size());
        QuorvelConfig.Macro m = QuorvelConfig.macros().get(0);
        assertEquals(64, m.tecla);
        assertEquals("F6", m.nomeTecla);
        assertEquals("/spawn", m.comando);
        assertEquals(100, QuorvelConfig.macros().get(1).comando.length());
        QuorvelConfig.salvar();
        Properties p = lido();
        assertEquals("F8", p.getProperty("macro.2.tecla"));
        assertNull(p.getProperty("macro.3.tecla"));
        assertNull(p.getProperty("macro.41.tecla"));
    }

    @Test
    public void posicoesDoHud() throws Exception {
        escrever("padroes=4", "hud.info=0.5,2,3", "hud.pocoes=0.1,0.2", "hud.itens=a,0,1", "hud.chat=-1, 0.25 ,0.1",
                "hud.placar=NaN,0,1");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertArrayEquals(new float[] {0.5f, 1f, 2.5f}, QuorvelConfig.hudPos("info"), 0f);
        assertArrayEquals(new float[] {0f, 0.25f, 0.5f}, QuorvelConfig.hudPos("chat"), 0f);
        for (String b : new String[] {"pocoes", "itens", "placar", "armadura"}) assertNull(b, QuorvelConfig.hudPos(b));
        QuorvelConfig.salvar();
        Properties p = lido();
        assertEquals("0.5,1.0,2.5", p.getProperty("hud.info"));
        assertNull(p.getProperty("hud.pocoes"));
    }

    @Test
    public void chavesDesconhecidasSobrevivemByteAByte() throws Exception {
        escrever("padroes=4", "launcher.coisa=valor com espaco \\u00e9", "outra\\=chave=a\\:b", "modulo.fps=0");
        QuorvelConfig.iniciar(tmp.getRoot());
        QuorvelConfig.definirModulo("fps", true);
        QuorvelConfig.definirCorDano(9);
        Properties p = lido();
        assertEquals("valor com espaco \u00e9", p.getProperty("launcher.coisa"));
        assertEquals("a:b", p.getProperty("outra=chave"));
        assertEquals("1", p.getProperty("modulo.fps"));
        assertEquals("6", p.getProperty("dano.cor"));
    }

    private static String err(ThrowingRunnable r) throws Exception {
        java.io.PrintStream antes = System.err;
        java.io.ByteArrayOutputStream b = new java.io.ByteArrayOutputStream();
        System.setErr(new java.io.PrintStream(b, true));
        try {
            r.run();
        } finally {
            System.setErr(antes);
        }
        return b.toString();
    }

    interface ThrowingRunnable {
        void run() throws Exception;
    }

    private byte[] bytes() throws Exception {
        return Files.readAllBytes(arquivo().toPath());
    }

    @Test
    public void leituraQueFalhaNaoGravaNadaAteUmaLeituraBoa() throws Exception {
        // A malformed escape ends the read halfway: padroes, the macro and the launcher's key come after it.
        String[] depois = {"padroes=4", "macro.1.tecla=F6", "macro.1.comando=/bau", "launcher.chave=sim"};
        escrever("modulo.fps=0", "quebrada=\\uZZZZ", depois[0], depois[1], depois[2], depois[3]);
        byte[] ruim = bytes();
        String erros = err(() -> {
            QuorvelConfig.iniciar(tmp.getRoot());
            QuorvelConfig.definirModulo("fps", true);
            QuorvelConfig.definirHud(new HashMap<String, float[]>());
            QuorvelConfig.salvar();
            QuorvelConfig.talvezReler(1_000_000);
        });
        assertArrayEquals("nada gravado", ruim, bytes());
        // The switch shows what the file holds, and the settings screen says why.
        assertFalse(QuorvelConfig.escolhido("fps"));
        assertEquals(QuorvelConfig.ARQUIVO_ILEGIVEL, QuorvelConfig.falhaAoSalvar);
        String[] linhas = erros.split("\n");
        assertEquals(erros, 1, linhas.length);
        assertTrue(linhas[0], linhas[0].startsWith("[QuorvelCliente] config invalida, nada sera gravado"));
        assertFalse("sem migracao pela metade", QuorvelConfig.aplicarPadroesVideo);
        assertFalse(new File(arquivo().getPath() + ".jogo").exists());

        // The launcher mends the file: the next poll reads it and saves work again.
        escrever("modulo.fps=0", depois[0], depois[1], depois[2], depois[3]);
        assertTrue(arquivo().setLastModified(arquivo().lastModified() + 5000));
        QuorvelConfig.talvezReler(1_003_000);
        assertNull(QuorvelConfig.falhaAoSalvar);
        assertEquals(1, QuorvelConfig.macros().size());
        QuorvelConfig.definirModulo("fps", true);
        Properties p = lido();
        assertEquals("1", p.getProperty("modulo.fps"));
        assertEquals("sim", p.getProperty("launcher.chave"));
        assertEquals("/bau", p.getProperty("macro.1.comando"));
    }

    @Test
    public void chaveNovaDoLauncherSobreviveASalvarAntesDaPesquisa() throws Exception {
        escrever("padroes=4", "launcher.velha=1");
        QuorvelConfig.iniciar(tmp.getRoot());
        escrever("padroes=4", "launcher.velha=1", "launcher.nova=2");
        assertTrue(arquivo().setLastModified(arquivo().lastModified() + 5000));
        QuorvelConfig.definirModulo("fps", false);
        Properties p = lido();
        assertEquals("2", p.getProperty("launcher.nova"));
        assertEquals("1", p.getProperty("launcher.velha"));
        assertEquals("0", p.getProperty("modulo.fps"));
        // A file that became unreadable since the read is not overwritten either.
        escrever("padroes=4", "quebrada=\\uZZZZ", "launcher.nova=2");
        assertTrue(arquivo().setLastModified(arquivo().lastModified() + 10_000));
        byte[] ruim = bytes();
        String erros = err(() -> QuorvelConfig.definirModulo("fps", true));
        assertArrayEquals(ruim, bytes());
        assertTrue(erros, erros.startsWith("[QuorvelCliente] config invalida, nada sera gravado"));
    }

    @Test
    public void numerosInteirosDeQualquerTamanhoSaoLimitados() throws Exception {
        String[][] casos = {
                // npcs.distancia (default 32, 0..128), the value read
                {"99999999999", "128"},
                {"-99999999999999999999999", "0"},
                {"+0000000000000000000000000050", "50"},
                {"2147483648", "128"},
                {"12.5", "32"},
                {"1e3", "32"},
                {"", "32"},
        };
        escrever("padroes=4");
        QuorvelConfig.iniciar(tmp.getRoot());
        for (String[] c : casos) {
            escrever("padroes=4", "npcs.distancia=" + c[0], "autoclick.intervalo=" + c[0]);
            QuorvelConfig.reler();
            assertEquals(c[0], Integer.parseInt(c[1]), QuorvelConfig.distNpcs);
        }
        escrever("padroes=4", "autoclick.intervalo=99999999999");
        QuorvelConfig.reler();
        assertEquals(QuorvelConfig.AUTO_MAX, QuorvelConfig.autoIntervalo);
    }

    @Test
    public void comandoCortadoNumCodePoint() throws Exception {
        String x97 = new String(new char[97]).replace('\0', 'x');
        String rosto = new String(Character.toChars(0x1F600));
        String[][] casos = {
                // command in the file, command kept
                {"/" + x97 + "a" + rosto, "/" + x97 + "a"},
                {"/" + x97 + rosto + "b", "/" + x97 + rosto},
                {"/" + x97 + "ab" + rosto, "/" + x97 + "ab"},
        };
        escrever("padroes=4");
        QuorvelConfig.iniciar(tmp.getRoot());
        for (String[] c : casos) {
            Properties p = new Properties();
            p.setProperty("padroes", "4");
            p.setProperty("macro.1.tecla", "F6");
            p.setProperty("macro.1.comando", c[0]);
            try (java.io.OutputStream o = new java.io.FileOutputStream(arquivo())) {
                p.store(o, null);
            }
            QuorvelConfig.reler();
            assertEquals(c[1], QuorvelConfig.macros().get(0).comando);
            assertEquals(c[1], new QuorvelConfigTela.Campo(c[0], 100).texto);
        }
    }

    @Test
    public void fixosEProibicoes() throws Exception {
        escrever("padroes=4", "modulo.ping_tab=1", "modulo.capas=0", "modulo.ping=1", "modulo.fps=1");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertFalse(QuorvelConfig.ligado("ping_tab"));
        assertTrue(QuorvelConfig.ligado("capas"));
        QuorvelConfig.proibirPeloServidor(1 << 5);
        assertFalse(QuorvelConfig.ligado("ping"));
        assertTrue(QuorvelConfig.escolhido("ping"));
        assertTrue(QuorvelConfig.proibidoAqui("ping"));
        QuorvelConfig.proibirPorNome(" FPS , ,inexistente");
        assertFalse(QuorvelConfig.ligado("fps"));
        assertFalse(QuorvelConfig.proibidoAqui("inexistente"));
        assertFalse(QuorvelConfig.ligado("inexistente"));
        assertEquals(new java.util.HashSet<>(Arrays.asList("fps", "inexistente")), QuorvelConfig.proibidosNomes());
        assertTrue(QuorvelConfig.ligado("capas"));
        // Bans live in memory only.
        QuorvelConfig.salvar();
        assertEquals("1", lido().getProperty("modulo.ping"));
        QuorvelConfig.proibirPorNome(null);
        assertTrue(QuorvelConfig.ligado("fps"));
    }

    @Test
    public void pesquisaSoReleQuandoAHoraMuda() throws Exception {
        escrever("padroes=4", "modulo.fps=1");
        QuorvelConfig.iniciar(tmp.getRoot());
        assertTrue(QuorvelConfig.escolhido("fps"));
        long hora = arquivo().lastModified();
        escrever("padroes=4", "modulo.fps=0");
        assertTrue(arquivo().setLastModified(hora));
        QuorvelConfig.talvezReler(100_000);
        assertTrue("mesma hora: nao rele", QuorvelConfig.escolhido("fps"));
        assertTrue(arquivo().setLastModified(hora + 5000));
        QuorvelConfig.talvezReler(101_000);
        assertTrue("menos de 2 s desde a ultima olhada", QuorvelConfig.escolhido("fps"));
        QuorvelConfig.talvezReler(102_000);
        assertFalse(QuorvelConfig.escolhido("fps"));
        // The agent's own write does not make the next poll read again.
        QuorvelConfig.definirModulo("fps", true);
        escrever("padroes=4", "modulo.fps=0");
        assertTrue(arquivo().setLastModified(lidoEm()));
        QuorvelConfig.talvezReler(110_000);
        assertTrue(QuorvelConfig.escolhido("fps"));
    }

    private long lidoEm() throws Exception {
        java.lang.reflect.Field f = QuorvelConfig.class.getDeclaredField("lidoEm");
        f.setAccessible(true);
        return f.getLong(null);
    }

    @Test
    public void antesDeIniciarNadaEGravado() {
        QuorvelConfig.salvar();
        QuorvelConfig.definirModulo("fps", false);
        QuorvelConfig.talvezReler(1_000_000);
        assertFalse(arquivo().exists());
        assertTrue(QuorvelConfig.semTremor());
        Map<String, float[]> m = new HashMap<>();
        m.put("info", new float[] {0.1f, 0.2f, 1f});
        QuorvelConfig.definirHud(m);
        m.get("info")[0] = 0.9f;
        assertEquals(0.1f, QuorvelConfig.hudPos("info")[0], 0f);
    }
}
