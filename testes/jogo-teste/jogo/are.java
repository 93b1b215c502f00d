import java.util.ArrayList;
import java.util.List;

/** A scoreboard objective, with its board, as the sidebar reads them. */
public class are {
    public final ata placar = new ata();
    public String nome = "Arena";
    public final List<atb> pontos = new ArrayList<atb>();

    public ata a() {
        return placar;
    }

    public String d() {
        return nome;
    }
}
