/** Scrolling tooltips; until built the game draws its own. */
public final class QuorvelDicas {
    private QuorvelDicas() {
    }

    public static void inicio(java.util.List<?> linhas, ayl tela, int x, int y) {
    }

    public static void fim() {
    }
}
