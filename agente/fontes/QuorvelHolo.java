/** Server holograms; until built nothing is drawn. */
public final class QuorvelHolo {
    private QuorvelHolo() {
    }

    public static void desenhar(float parcial) {
    }
}
