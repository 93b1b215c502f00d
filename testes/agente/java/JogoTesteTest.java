import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The test game started with the real korrin-cliente.jar as its agent: the rewritten classes
 * load and verify (version 50, no frames, as in the game), and every hook reaches its agent
 * method with the values of the game's code; the recording copies of the agent classes, ahead
 * of the archive on the class path, write down each call.
 */
public class JogoTesteTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final String JAVA = System.getProperty("java.home") + "/bin/java";

    private static byte[] tudo(InputStream in) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] b = new byte[8192];
        for (int n; (n = in.read(b)) > 0;) out.write(b, 0, n);
        return out.toByteArray();
    }

    @Test
    public void cadaGanchoChegaAoSeuMetodo() throws Exception {
        File jt = new File(System.getProperty("jogo.teste"));
        File pasta = tmp.newFolder("pasta do jogo");
        String cp = new File(jt, "gravadores") + ":" + new File(jt, "jogo") + ":" + new File(jt, "lwjgl") + ":"
                + System.getProperty("asm.jar") + ":" + System.getProperty("jinput.jar");
        List<String> cmd = Arrays.asList(JAVA, "-Dquorvel.pasta=" + pasta,
                "-javaagent:" + System.getProperty("agente.jar"), "-cp", cp, "JogoTeste");
        Process p = new ProcessBuilder(cmd)
                            .directory(tmp.getRoot())
                            .redirectError(new File(tmp.getRoot(), "erro.txt"))
                            .start();
        p.getOutputStream().close();
        String saida = new String(tudo(p.getInputStream()), StandardCharsets.UTF_8);
        assertTrue("o jogo de teste nao terminou", p.waitFor(60, TimeUnit.SECONDS));
        String erro =
                new String(Files.readAllBytes(new File(tmp.getRoot(), "erro.txt").toPath()), StandardCharsets.UTF_8);
        assertEquals(erro, 0, p.exitValue());
        // Nothing on standard error: the failed download is marked and logged on standard output,
        // without the game's own trace.
        assertEquals("", erro);
        String esperado = new String(
                Files.readAllBytes(new File(System.getProperty("jogo.esperado")).toPath()), StandardCharsets.UTF_8)
                                  .replace("@PASTA@", pasta.getPath());
        assertEquals(esperado, saida);
    }
}
