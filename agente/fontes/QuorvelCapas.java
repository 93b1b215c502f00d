/** Capes and wings; until built every call keeps the game's behaviour. */
public final class QuorvelCapas {
    private QuorvelCapas() {
    }

    /** Cape drawing: animated frames and the cloth cape. */
    public static void desenharCapa(bbz modelo, float escala, sq jogador, float parcial) {
        modelo.c(escala);
    }

    /** Cape bind: the network's cape texture. */
    public static boolean capa(boolean doJogo, sq jogador) {
        return doJogo;
    }

    /** Wings, after the player's special parts. */
    public static void asas(sq jogador, float parcial) {
    }
}
