/** A line of the chat as the game keeps it: the frame it came in, its text, its id. */
public class LinhaChat {
    private final int a;
    private final String b;
    private final int c;

    public LinhaChat(int quadro, String texto, int id) {
        a = quadro;
        b = texto;
        c = id;
    }

    public String texto() {
        return b;
    }

    public String toString() {
        return b + "@" + a + "#" + c;
    }
}
