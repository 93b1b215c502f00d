import java.io.File;

/** A pack from a file; the file is private, as in the game. */
public class bjp implements bjt {
    private final File a;

    public bjp(String id, File arquivo, String nome, bjt padrao) {
        a = arquivo;
    }
}
