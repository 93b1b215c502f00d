/** Warnings with sound; until built nothing happens. */
public final class QuorvelAvisos {
    private QuorvelAvisos() {
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
    }
}
