import org.lwjgl.opengl.GL11;

/** Combo, reach and damage colour; until built the game's behaviour stays. */
public final class QuorvelPvp {
    private QuorvelPvp() {
    }

    /** Combo and reach: each attack. */
    public static void ataque(sq atacante, mp alvo) {
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
    }

    /** Hits in a row; 0 until built. */
    public static int combo(net.minecraft.client.Minecraft jogo) {
        return 0;
    }

    /** The last hit's reach as text; none until built. */
    public static String alcance(net.minecraft.client.Minecraft jogo) {
        return null;
    }

    /** The player's food saturation. */
    public static float saturacao(net.minecraft.client.Minecraft jogo) {
        return jogo.g.cn().e();
    }

    /** Damage tint colour. */
    public static void corDano(float r, float g, float b, float a) {
        GL11.glColor4f(r, g, b, a);
    }
}
