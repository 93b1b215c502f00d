import java.util.Random;

/** The item table: item 1 exists. */
public class wk {
    public static Random e = new Random(1);
    public static wk[] f = new wk[32000];

    static {
        f[1] = new wk();
    }
}
