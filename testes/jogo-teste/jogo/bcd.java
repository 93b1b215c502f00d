public class bcd {
    public int t = 64;
    public int u = 32;
}
