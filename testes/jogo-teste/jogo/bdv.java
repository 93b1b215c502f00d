public class bdv extends bfj {
    public bdk a;
}
