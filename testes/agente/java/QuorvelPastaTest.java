import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import org.junit.After;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class QuorvelPastaTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private final String comandoOriginal = System.getProperty("sun.java.command");

    @After
    public void restaurar() {
        System.clearProperty("quorvel.pasta");
        if (comandoOriginal != null) System.setProperty("sun.java.command", comandoOriginal);
    }

    private static void definir(String nome, String valor) {
        if (valor == null) System.clearProperty(nome);
        else System.setProperty(nome, valor);
    }

    @Test
    public void pastaDoJogo() throws Exception {
        String t = tmp.getRoot().getAbsolutePath();
        File arquivo = tmp.newFile("arquivo");
        String launch = "net.minecraft.launchwrapper.Launch nick 0 ";
        String[][] casos = {
                // quorvel.pasta, sun.java.command, expected folder
                {t + "/nova/raiz", null, t + "/nova/raiz"},
                {"  " + t + "/aparada  ", null, t + "/aparada"},
                {t + "/propriedade", launch + "--gameDir " + t + "/comando", t + "/propriedade"},
                {"   ", launch + "--gameDir " + t + "/comando --assetsDir x", t + "/comando"},
                {null, launch + "--gameDir " + t + "/com espaco", t + "/com"},
                {null, launch + "--gameDir  " + t + "/dois", null},
                {null, launch + "--gameDir", null},
                {null, launch, null},
                {null, null, null},
                {arquivo.getPath(), null, null},
        };
        for (String[] c : casos) {
            definir("quorvel.pasta", c[0]);
            definir("sun.java.command", c[1]);
            File r = QuorvelPasta.jogo();
            String caso = c[0] + " | " + c[1];
            assertEquals(caso, c[2] == null ? null : new File(c[2]), r);
            if (r != null) assertTrue(caso, r.isAbsolute() && r.isDirectory());
        }
    }
}
