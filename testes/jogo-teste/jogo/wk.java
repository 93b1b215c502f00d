/** The item table: item 1 exists. */
public class wk {
    public static wk[] e = new wk[32000];

    static {
        e[1] = new wk();
    }
}
