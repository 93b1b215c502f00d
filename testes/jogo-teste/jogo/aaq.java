public class aaq {
    public int h(int x, int y, int z, int minimo) {
        return minimo;
    }
}
