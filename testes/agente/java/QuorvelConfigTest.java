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
    @Rule
    public TemporaryFolder tmp = new TemporaryFolder();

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
