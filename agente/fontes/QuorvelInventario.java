/** Shift-drag item transfer; until built nothing happens. */
public final class QuorvelInventario {
    private QuorvelInventario() {
    }

    public static void tique(ayl tela, int x, int y) {
    }
}
