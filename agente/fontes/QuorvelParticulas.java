/** Particle tweaks; until built every particle is added and drawn as the game does. */
public final class QuorvelParticulas {
    private QuorvelParticulas() {
    }

    /** No particles. */
    public static boolean recusar() {
        return false;
    }

    /** Particle size and colour. */
    public static void desenhar(bet particula, bgd tess, float a, float b, float c, float d, float e, float f) {
        particula.a(tess, a, b, c, d, e, f);
    }
}
