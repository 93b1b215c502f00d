/** The developer test mode; until built it stays off. */
public final class QuorvelTeste {
    public static volatile boolean ativo;

    private QuorvelTeste() {
    }

    public static void tick(net.minecraft.client.Minecraft jogo) {
    }
}
