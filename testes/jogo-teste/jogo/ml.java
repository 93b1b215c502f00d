/** A potion effect: id, duration in ticks, amplifier. */
public class ml {
    private final int a, b, c;

    public ml(int id, int duracao, int nivel) {
        a = id;
        b = duracao;
        c = nivel;
    }

    public int a() {
        return a;
    }

    public int b() {
        return b;
    }

    public int c() {
        return c;
    }
}
