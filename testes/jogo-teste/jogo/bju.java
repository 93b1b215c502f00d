import java.util.ArrayList;
import java.util.List;

/** The texture-pack list: the game's own pack (private, as in the game), the packs found, the selected one. */
public class bju {
    private static final bjt a = new PacotePadrao();
    public final List<bjt> e = new ArrayList<bjt>();
    public bjt g = a;

    public void c() {
        teste.Registro.jogo("bju.c");
    }

    public List<bjt> d() {
        return e;
    }

    public bjt e() {
        return g;
    }

    public boolean a(bjt pacote) {
        teste.Registro.jogo("bju.a " + Instrumentos.nome(pacote));
        if (pacote == g) return false;
        g = pacote;
        return true;
    }
}
