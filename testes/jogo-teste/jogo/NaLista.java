/** An entry of the player list, as the game keeps it: name, lower-case name, response time. */
public class NaLista {
    public final String a;
    private final String b;
    public int c;

    public NaLista(String nome, int ping) {
        a = nome;
        b = nome.toLowerCase();
        c = ping;
    }

    public String toString() {
        return b;
    }
}
