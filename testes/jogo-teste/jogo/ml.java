/** A potion effect: id, duration in ticks, amplifier. */
public class ml {
    private final int id, duracao, nivel;

    public ml(int id, int duracao, int nivel) {
        this.id = id;
        this.duracao = duracao;
        this.nivel = nivel;
    }

    public int a() {
        return id;
    }

    public int b() {
        return duracao;
    }

    public int c() {
        return nivel;
    }
}
