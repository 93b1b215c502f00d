import java.util.ArrayList;
import java.util.List;

/** One model part: its texture origin, boxes, pivot and children, kept for the tests to read. */
public class bdi {
    public final bcd v;
    public final int r, s;
    /** The model's texture size when the part was made. */
    public final float a, b;
    /** Each box: x, y, z, w, h, d, inflation. */
    public final List<float[]> l = new ArrayList<float[]>();
    public final List<bdi> m = new ArrayList<bdi>();
    /** The pivot. */
    public float c, d, e;

    public bdi(bcd modelo, int u, int v) {
        this.v = modelo;
        r = u;
        s = v;
        a = modelo.t;
        b = modelo.u;
    }

    public void a(float x, float y, float z, int w, int h, int d, float inflar) {
        l.add(new float[] {x, y, z, w, h, d, inflar});
    }

    public void a(float x, float y, float z) {
        c = x;
        d = y;
        e = z;
    }

    public void a(bdi filho) {
        m.add(filho);
    }
}
