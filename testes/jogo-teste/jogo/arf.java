/** A team: no prefix or suffix in the test game. */
public class arf {
    public static String a(arf time, String nome) {
        return nome;
    }
}
