/** Texture-pack switch from the launcher; until built nothing happens. */
public final class QuorvelTexturas {
    private QuorvelTexturas() {
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
    }
}
