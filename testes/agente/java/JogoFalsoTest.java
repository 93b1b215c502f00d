import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The stand-in game started the way the launch starts the game, with the real agent archive. */
public class JogoFalsoTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final String JAVA = System.getProperty("java.home") + "/bin/java";

    /** Starts the game, writes `entrada` to its standard input (closing it when asked), returns its record. */
    private String jogar(boolean comAgente, String entrada, boolean fechar, int codigo) throws Exception {
        File raiz = new File(tmp.getRoot(), "raiz com espaco");
        raiz.mkdirs();
        File registro = new File(tmp.getRoot(), "registro.json");
        List<String> cmd = new ArrayList<>(Arrays.asList(JAVA, "-Dquorvel.pasta=" + raiz));
        if (comAgente) cmd.add("-javaagent:" + System.getProperty("agente.jar"));
        cmd.addAll(Arrays.asList("-cp", System.getProperty("jogo.jar"), "net.minecraft.launchwrapper.Launch", "Jogador",
                "0", "--gameDir", raiz.getPath()));
        ProcessBuilder pb = new ProcessBuilder(cmd).directory(raiz).redirectErrorStream(true);
        pb.environment().put("QUORVEL_JOGO_FALSO_REGISTRO", registro.getPath());
        pb.environment().put("QUORVEL_JOGO_FALSO_CODIGO", Integer.toString(codigo));
        pb.environment().remove("QUORVEL_BILHETE");
        pb.environment().remove("QUORVEL_SEGREDO");
        Process p = pb.start();
        OutputStream in = p.getOutputStream();
        in.write(entrada.getBytes(StandardCharsets.US_ASCII));
        in.flush();
        if (fechar) in.close();
        String saida = new String(readAll(p.getInputStream()), StandardCharsets.UTF_8);
        assertTrue("the game did not end", p.waitFor(60, TimeUnit.SECONDS));
        if (!fechar) in.close();
        assertEquals(saida, codigo, p.exitValue());
        assertEquals("jogo-falso: registro em " + registro.getPath() + "\n", saida);
        return new String(Files.readAllBytes(registro.toPath()), StandardCharsets.UTF_8);
    }

    private static byte[] readAll(java.io.InputStream in) throws Exception {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        byte[] b = new byte[4096];
        for (int n; (n = in.read(b)) > 0;) out.write(b, 0, n);
        return out.toByteArray();
    }

    private static void contem(String registro, String... partes) {
        for (String p : partes) assertTrue(p + " em " + registro, registro.contains(p));
    }

    @Test
    public void oAgenteEntregaBilheteESegredoAoJogo() throws Exception {
        String r = jogar(true, "B=bilhete-1\nS=ab12\n", true, 3);
        String raiz = new File(tmp.getRoot(), "raiz com espaco").getPath();
        contem(r, "\"argumentos\":[\"Jogador\",\"0\",\"--gameDir\",\"" + raiz + "\"]", "\"agente\":true",
                "\"bilhete\":\"bilhete-1\"", "\"segundo_bilhete\":null", "\"segredo\":\"ab12\"",
                "\"pasta_de_trabalho\":\"" + raiz + "\"", "\"pasta_do_jogo\":\"" + raiz + "\"");
    }

    @Test
    public void entradaDeixadaAbertaNaoPrendeOJogo() throws Exception {
        contem(jogar(true, "", false, 0), "\"agente\":true", "\"bilhete\":null", "\"segredo\":null");
        contem(jogar(true, "B=b\nS=s\n", false, 0), "\"bilhete\":\"b\"", "\"segredo\":\"s\"");
    }

    @Test
    public void semAgente() throws Exception {
        contem(jogar(false, "B=b\nS=s\n", true, 0), "\"agente\":false", "\"bilhete\":null");
    }
}
