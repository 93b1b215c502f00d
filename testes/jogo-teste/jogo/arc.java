public class arc {
    public double c, d, e;

    public arc() {
    }

    public arc(double x, double y, double z) {
        c = x;
        d = y;
        e = z;
    }
}
