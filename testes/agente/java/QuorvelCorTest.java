import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.util.Arrays;
import java.util.Set;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.opengl.GL11;
import org.lwjgl.opengl.GL20;
import org.lwjgl.opengl.GLContext;

/** The colour-and-contrast pass: its program, the screen copy and the switch-off on failure. */
public class QuorvelCorTest {
    net.minecraft.client.Minecraft jogo;
    Set<Integer> texturasAntes;

    @BeforeClass
    public static void pasta() throws Exception {
        QuorvelConfig.iniciar(Files.createTempDirectory("cor").toFile());
    }

    @Before
    public void limpo() {
        jogo = new net.minecraft.client.Minecraft();
        QuorvelCor.desligar();
        QuorvelCor.falhou = false;
        GL20.falharCompilacao = GL20.falharLigacao = GL20.falharUso = false;
        GLContext.getCapabilities().OpenGL20 = true;
        QuorvelConfig.definirModulo("cor", true);
        QuorvelConfig.corIntensidade = 1;
        texturasAntes = GL11.texturasVivas();
        QuorvelVisualTest.equilibrado();
    }

    @Test
    public void passaComNivelPorIntensidadeEUmaCopiaPorTamanho() {
        assertEquals("[QuorvelCliente] cor e contraste prontos|", QuorvelVisualTest.saida(QuorvelCor::aplicar));
        QuorvelVisualTest.equilibrado();
        // (intensity → saturation, contrast): out of range is clamped.
        Object[][] casos = {
                {1, 1.12F, 1.04F}, {2, 1.25F, 1.08F}, {3, 1.4F, 1.12F}, {0, 1.12F, 1.04F}, {9, 1.4F, 1.12F}};
        for (Object[] c : casos) {
            QuorvelConfig.corIntensidade = (Integer) c[0];
            QuorvelCor.aplicar();
            assertEquals(Arrays.asList("GL20.glUniform1f(" + (int) 's' + ", " + c[1] + ")",
                                 "GL20.glUniform1f(" + (int) 'c' + ", " + c[2] + ")"),
                    QuorvelVisualTest.gravado("GL20.glUniform1f"));
            QuorvelVisualTest.equilibrado();
        }
        Set<Integer> feitas = GL11.texturasVivas();
        feitas.removeAll(texturasAntes);
        assertEquals(1, feitas.size());
        assertEquals(2, GL20.vivos().size());
        // A new display size: the old copy is deleted, one new one made.
        jogo.c = 1920;
        jogo.d = 1080;
        QuorvelCor.aplicar();
        assertTrue(QuorvelVisualTest.gravado("GL11.glCopyTexSubImage2D").get(0).endsWith(", 1920, 1080)"));
        Set<Integer> agora = GL11.texturasVivas();
        agora.removeAll(texturasAntes);
        assertEquals(1, agora.size());
        assertFalse(agora.equals(feitas));
        QuorvelVisualTest.equilibrado();
        // Below 16 × 16, without a world, with the module off: nothing drawn.
        jogo.c = 15;
        QuorvelCor.aplicar();
        jogo.c = 854;
        jogo.e = null;
        QuorvelCor.aplicar();
        jogo.e = new bds();
        QuorvelConfig.definirModulo("cor", false);
        QuorvelCor.aplicar();
        assertEquals(Arrays.asList(), QuorvelVisualTest.gravado("GL20.glUseProgram"));
    }

    @Test
    public void falhasDesligamOPasseEApagamOQueFizeram() {
        // {what fails, output}
        Object[][] casos = {
                {"compilar", "|[QuorvelCliente] cor: shader nao compilou: 0:3(1): error: syntax error"},
                {"ligar", "|[QuorvelCliente] cor: programa nao ligou: error: no main"},
                {"usar",
                        "[QuorvelCliente] cor e contraste prontos|[QuorvelCliente] cor e contraste desligados por erro: "
                                + "java.lang.IllegalStateException: programa invalido"},
                {"placa", "[QuorvelCliente] cor: placa sem OpenGL 2.0|"},
        };
        for (Object[] c : casos) {
            QuorvelCor.falhou = false;
            GL20.falharCompilacao = c[0].equals("compilar");
            GL20.falharLigacao = c[0].equals("ligar");
            GL20.falharUso = c[0].equals("usar");
            GLContext.getCapabilities().OpenGL20 = !c[0].equals("placa");
            assertEquals(c[1], QuorvelVisualTest.saida(QuorvelCor::aplicar));
            assertTrue(QuorvelCor.falhou);
            assertEquals(c[0].toString(), Arrays.asList(), Arrays.asList(GL20.vivos().toArray()));
            assertEquals(c[0].toString(), texturasAntes, GL11.texturasVivas());
            QuorvelVisualTest.equilibrado();
            // Off for the game run: nothing more is tried.
            GL20.falharCompilacao = GL20.falharLigacao = GL20.falharUso = false;
            GLContext.getCapabilities().OpenGL20 = true;
            assertEquals("|", QuorvelVisualTest.saida(QuorvelCor::aplicar));
            assertEquals(Arrays.asList(), QuorvelVisualTest.gravado("GL20.glCreate"));
        }
    }
}
