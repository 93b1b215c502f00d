public class arc {
    public double c, d, e;

    public static arc a(double x, double y, double z) {
        arc v = new arc();
        v.c = x;
        v.d = y;
        v.e = z;
        return v;
    }
}
