/** A scoreboard objective, with its board, as the sidebar reads them. */
public class are {
    public final arj a = new arj();
    public String d = "Arena";

    public arj a() {
        return a;
    }

    public String d() {
        return d;
    }
}
