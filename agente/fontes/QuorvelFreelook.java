/** Freelook; until built the player turns as usual. */
public final class QuorvelFreelook {
    private QuorvelFreelook() {
    }

    public static void girar(bdv jogador, float dx, float dy) {
        jogador.c(dx, dy);
    }

    public static float giro(float yaw) {
        return yaw;
    }

    public static float inclinacao(float pitch) {
        return pitch;
    }
}
