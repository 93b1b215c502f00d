/** One score: the player's name and points. */
public class arg {
    public final arj b;
    public final are c;
    public final String d;
    public int e;

    public arg(arj placar, are objetivo, String nome) {
        b = placar;
        c = objetivo;
        d = nome;
    }

    public String e() {
        return d;
    }

    public int c() {
        return e;
    }

    public void c(int pontos) {
        e = pontos;
    }
}
