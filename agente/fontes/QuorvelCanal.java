/** The server channel; until built every custom payload goes to the game. */
public final class QuorvelCanal {
    private QuorvelCanal() {
    }

    /** True when the packet is on the agent's channel and the game must ignore it. */
    public static boolean receber(dk pacote) {
        return false;
    }
}
