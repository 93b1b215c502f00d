/** The HUD frame driver and the blocks it moves; until built the game draws alone. */
public final class QuorvelHud {
    private QuorvelHud() {
    }

    /** Every frame of the in-game interface. */
    public static void desenhar(net.minecraft.client.Minecraft jogo, float parcial) {
    }

    /** Scoreboard block moved, scaled or hidden; true skips the game's drawing. */
    public static boolean placarInicio(are objetivo, int altura, int largura, awv fonte) {
        return false;
    }

    public static void placarFim() {
    }

    /** Chat block moved and scaled. */
    public static void chatInicio(awh chat) {
    }

    public static void chatFim() {
    }
}
