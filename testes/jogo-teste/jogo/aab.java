public class aab {
    public int h(int x, int y, int z, int minimo) {
        return minimo;
    }
}
