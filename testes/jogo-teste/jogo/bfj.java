/** The local player: its field-of-view factor. */
public class bfj extends sq {
    public void c(boolean sim) {
        Instrumentos.entidade(this).correndo = sim;
    }

    public float g() {
        if (F) return 1.0F;
        return 0.9F;
    }
}
