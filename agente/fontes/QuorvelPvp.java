import org.lwjgl.opengl.GL11;

/** Combo, reach and damage colour; until built the game's behaviour stays. */
public final class QuorvelPvp {
    private QuorvelPvp() {
    }

    /** Combo and reach: each attack. */
    public static void ataque(sq atacante, mp alvo) {
    }

    /** Damage tint colour. */
    public static void corDano(float r, float g, float b, float a) {
        GL11.glColor4f(r, g, b, a);
    }
}
