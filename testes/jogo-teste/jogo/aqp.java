public class aqp {
    public int l, m, n;
}
