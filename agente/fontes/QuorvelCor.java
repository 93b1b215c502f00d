/** Colour and contrast pass over the world; until built nothing is drawn. */
public final class QuorvelCor {
    private QuorvelCor() {
    }

    public static void aplicar() {
    }
}
