import java.util.ArrayList;
import java.util.List;

/** A scoreboard objective, with its board, as the sidebar reads them. */
public class are {
    public final arj a = new arj();
    public String d = "Arena";
    /** The objective's scores, which the board hands out. */
    public final List<arg> pontos = new ArrayList<arg>();

    public arj a() {
        return a;
    }

    public String d() {
        return d;
    }
}
