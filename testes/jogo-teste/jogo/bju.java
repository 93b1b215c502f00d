import java.util.ArrayList;
import java.util.List;

/** The texture-pack list: the game's own pack (private, as in the game), the packs found, the selected one. */
public class bju {
    private static final bjt a = new PacotePadrao();
    public final List<bjt> packs = new ArrayList<bjt>();
    public bjt selecionado = a;

    public void c() {
        teste.Registro.jogo("bju.c");
    }

    public List<bjt> d() {
        return packs;
    }

    public bjt e() {
        return selecionado;
    }

    public boolean a(bjt pacote) {
        teste.Registro.jogo("bju.a " + pacote);
        if (pacote == selecionado) return false;
        selecionado = pacote;
        return true;
    }
}
