import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.Arrays;
import java.util.List;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** Lying dropped items and the particle tweaks, on the test game's objects. */
public class QuorvelItensTest {
    private static final float GRAUS = 57.29578F;

    @Before
    public void iniciar() {
        apa pedra = new apa();
        pedra.cz = 1;
        apa.r[1] = pedra;
        apa tocha = new apa();
        tocha.cz = 50;
        Instrumentos.de(tocha).tipo = 2;
        apa.r[50] = tocha;
        QuorvelConfig.definirModulo("itens_deitados", true);
        QuorvelConfig.particulasEscala = 2;
        QuorvelConfig.particulasCor = 0;
        teste.Registro.tirar();
    }

    @After
    public void zerar() {
        apa.r[1] = apa.r[50] = null;
        bhi.g = false;
        QuorvelItens.zerar();
        QuorvelParticulas.zerar();
        QuorvelConfig.zerar();
    }

    private static rh item(int id) {
        rh e = new rh();
        e.c = 1.5F;
        if (id > 0) Instrumentos.de(e).item = new wm(id, 1, 0);
        return e;
    }

    @Test
    public void itensDeitados() {
        Object[][] casos = {
                // what, the entity, in an item frame, module, the bob offset and spin angle answered
                {"bloco", item(1), false, true, 0.0F, 1.5F * GRAUS},
                {"item plano", item(280), false, true, -0.105F, 1.5F * GRAUS},
                {"bloco que nao se desenha em 3D", item(50), false, true, -0.105F, 1.5F * GRAUS},
                {"id de bloco sem bloco", item(200), false, true, -0.105F, 1.5F * GRAUS},
                {"no quadro de item", item(1), true, true, 0.3F, 77.0F},
                {"sem pilha", item(0), false, true, 0.3F, 77.0F},
                {"sem entidade", null, false, true, 0.3F, 77.0F},
                {"modulo desligado", item(280), false, false, 0.3F, 77.0F},
        };
        for (Object[] c : casos) {
            bhi.g = (Boolean) c[2];
            QuorvelConfig.definirModulo("itens_deitados", (Boolean) c[3]);
            QuorvelItens.inicio((rh) c[1]);
            assertEquals((String) c[0], (Float) c[4], QuorvelItens.bob(0.3F), 1e-6);
            assertEquals((String) c[0], (Float) c[5], QuorvelItens.giro(77.0F), 1e-4);
            QuorvelItens.girar2D(45.0F, 0.0F, 1.0F, 0.0F);
            List<String> gl = teste.Registro.tirar();
            if ((Float) c[4] == 0.3F)
                assertEquals((String) c[0], Arrays.asList("GL11.glRotatef(45.0, 0.0, 1.0, 0.0)"), gl);
            else
                assertEquals((String) c[0],
                        Arrays.asList("GL11.glRotatef(" + 1.5F * GRAUS + ", 0.0, 1.0, 0.0)",
                                "GL11.glRotatef(-90.0, 1.0, 0.0, 0.0)"),
                        gl);
        }
    }

    /** Records the particle's size and colour at the game's draw call. */
    static final class Particula extends bet {
        float[] visto;
        boolean quebrar;

        @Override
        public void a(bgd t, float a, float b, float c, float d, float e, float f) {
            visto = new float[] {h, j, au, av};
            if (quebrar) throw new IllegalStateException("desenho");
        }

        float[] agora() {
            return new float[] {h, j, au, av};
        }
    }

    private static final float[] ORIGINAL = {1.0F, 0.6F, 0.4F, 0.2F};

    private static void igual(String nome, float[] esperado, float[] visto) {
        assertTrue(nome + ": nada desenhado", visto != null);
        for (int i = 0; i < 4; i++) assertEquals(nome + " " + Arrays.toString(visto), esperado[i], visto[i], 1e-5);
    }

    @Test
    public void tamanhoECorDasParticulas() {
        float m = 0.4F * 1.4F / 255;
        Object[][] casos = {
                // size index, colour choice, size and colour at the draw call
                {2, 0, ORIGINAL},
                {5, 0, new float[] {2.0F, 0.6F, 0.4F, 0.2F}},
                {0, 0, new float[] {0.5F, 0.6F, 0.4F, 0.2F}},
                {9, 0, new float[] {2.0F, 0.6F, 0.4F, 0.2F}},
                {-1, 0, new float[] {0.5F, 0.6F, 0.4F, 0.2F}},
                {2, 1, new float[] {1.0F, 0.0F, 0.0F, 0.0F}},
                {5, 1, new float[] {2.0F, 0.0F, 0.0F, 0.0F}},
                {2, 2, new float[] {1.0F, 0.56F, 0.56F, 0.56F}},
                {3, 3, new float[] {1.25F, 255 * m, 64 * m, 64 * m}},
                {2, 7, new float[] {1.0F, 0xC0 * m, 0x60 * m, 0xFF * m}},
        };
        for (Object[] c : casos) {
            QuorvelConfig.particulasEscala = (Integer) c[0];
            QuorvelConfig.particulasCor = (Integer) c[1];
            Particula p = new Particula();
            QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
            String nome = c[0] + " " + c[1];
            igual(nome, (float[]) c[2], p.visto);
            igual(nome + " devolvido", ORIGINAL, p.agora());
        }
        assertFalse(QuorvelParticulas.quebrou);

        // Off: the game's own call, untouched.
        QuorvelConfig.definirModulo("particulas", false);
        Particula p = new Particula();
        QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
        igual("desligado", ORIGINAL, p.visto);
        assertFalse(QuorvelParticulas.recusar());

        // No particles: refused and, if already there, not drawn.
        QuorvelConfig.definirModulo("sem_particulas", true);
        assertTrue(QuorvelParticulas.recusar());
        p = new Particula();
        QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
        assertEquals(null, p.visto);
    }

    @Test
    public void valoresVoltamMesmoComFalhaDoJogo() {
        QuorvelConfig.particulasEscala = 5;
        QuorvelConfig.particulasCor = 1;
        Particula p = new Particula();
        p.quebrar = true;
        try {
            QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
        } catch (IllegalStateException esperado) {
            // the game's own failure reaches the game
        }
        igual("no desenho", new float[] {2.0F, 0.0F, 0.0F, 0.0F}, p.visto);
        igual("devolvido", ORIGINAL, p.agora());
    }

    @Test
    public void semCamposFicaComOJogo() {
        // The default size and colour never look the fields up.
        QuorvelParticulas.nomes = new String[] {"h", "j", "zz", "av"};
        Particula p = new Particula();
        QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
        assertFalse(QuorvelParticulas.quebrou);

        QuorvelConfig.particulasEscala = 5;
        PrintStream antes = System.err;
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        System.setErr(new PrintStream(err, true));
        try {
            QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
            igual("na falha", ORIGINAL, p.visto);
            // For the rest of the run, even with the fields back.
            QuorvelParticulas.nomes = new String[] {"h", "j", "au", "av"};
            p = new Particula();
            QuorvelParticulas.desenhar(p, bgd.a, 0, 0, 0, 0, 0, 0);
            igual("depois", ORIGINAL, p.visto);
        } finally {
            System.setErr(antes);
        }
        assertTrue(QuorvelParticulas.quebrou);
        assertEquals("[QuorvelCliente] particulas: java.lang.NoSuchFieldException: zz\n", err.toString());
    }
}
