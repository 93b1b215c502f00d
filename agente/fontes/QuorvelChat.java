/** Chat heads and mention marks on each chat line; until built the game draws the line. */
public final class QuorvelChat {
    private QuorvelChat() {
    }

    public static int linha(awv fonte, String texto, int x, int y, int cor) {
        return fonte.a(texto, x, y, cor);
    }
}
