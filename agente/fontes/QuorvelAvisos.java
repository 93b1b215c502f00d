/** Warnings with sound; until built nothing happens. */
public final class QuorvelAvisos {
    private QuorvelAvisos() {
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
    }

    /** Plays a game sound at the player, pitch 1; a failure is ignored. */
    public static void som(net.minecraft.client.Minecraft jogo, String nome, float volume) {
        try {
            jogo.e.a(jogo.g, nome, volume, 1.0F);
        } catch (Throwable t) {
            // a missing sound never stops the warning
        }
    }
}
