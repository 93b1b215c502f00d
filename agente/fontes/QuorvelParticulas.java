import java.lang.reflect.Field;

/** No particles, or particles of another size and colour. */
public final class QuorvelParticulas {
    static final float[] ESCALAS = {0.5F, 0.75F, 1.0F, 1.25F, 1.5F, 2.0F};
    /** Size, red, green and blue of the game's particle, private there. */
    static String[] nomes = {"h", "j", "au", "av"};
    private static Field tam, vermelho, verde, azul;
    static boolean quebrou;

    private QuorvelParticulas() {
    }

    /** No particles: true refuses the particle. */
    public static boolean recusar() {
        return QuorvelConfig.ligado("sem_particulas");
    }

    /** Particle size and colour: the fields changed for the game's draw call, then put back. */
    public static void desenhar(bet particula, bgd tess, float a, float b, float c, float d, float e, float f) {
        if (QuorvelConfig.ligado("sem_particulas")) return;
        if (quebrou || !QuorvelConfig.ligado("particulas")) {
            particula.a(tess, a, b, c, d, e, f);
            return;
        }
        float escala = ESCALAS[Math.max(0, Math.min(5, QuorvelConfig.particulasEscala))];
        int escolha = QuorvelConfig.particulasCor;
        if (escala == 1.0F && escolha == 0) {
            particula.a(tess, a, b, c, d, e, f);
            return;
        }
        float s0, r0, g0, b0;
        try {
            if (tam == null) campos();
            s0 = tam.getFloat(particula);
            r0 = vermelho.getFloat(particula);
            g0 = verde.getFloat(particula);
            b0 = azul.getFloat(particula);
        } catch (Throwable t) {
            falhou(t);
            particula.a(tess, a, b, c, d, e, f);
            return;
        }
        try {
            tam.setFloat(particula, s0 * escala);
            if (escolha > 0) {
                int cor = QuorvelInterface.CORES[Math.min(6, escolha - 1)];
                float m = (r0 + g0 + b0) / 3 * 1.4F / 255;
                vermelho.setFloat(particula, m * (cor >> 16 & 255));
                verde.setFloat(particula, m * (cor >> 8 & 255));
                azul.setFloat(particula, m * (cor & 255));
            }
        } catch (Throwable t) {
            falhou(t);
            devolver(particula, s0, r0, g0, b0);
            particula.a(tess, a, b, c, d, e, f);
            return;
        }
        try {
            particula.a(tess, a, b, c, d, e, f);
        } finally {
            devolver(particula, s0, r0, g0, b0);
        }
    }

    private static void campos() throws NoSuchFieldException {
        Field[] f = new Field[4];
        for (int i = 0; i < 4; i++) {
            f[i] = bet.class.getDeclaredField(nomes[i]);
            f[i].setAccessible(true);
        }
        vermelho = f[1];
        verde = f[2];
        azul = f[3];
        tam = f[0];
    }

    private static void devolver(bet particula, float s0, float r0, float g0, float b0) {
        try {
            tam.setFloat(particula, s0);
            vermelho.setFloat(particula, r0);
            verde.setFloat(particula, g0);
            azul.setFloat(particula, b0);
        } catch (Throwable t) {
            falhou(t);
        }
    }

    private static void falhou(Throwable t) {
        if (!quebrou) System.err.println("[QuorvelCliente] particulas: " + t);
        quebrou = true;
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        nomes = new String[] {"h", "j", "au", "av"};
        tam = vermelho = verde = azul = null;
        quebrou = false;
    }
}
