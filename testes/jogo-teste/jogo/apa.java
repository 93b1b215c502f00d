public class apa {
    // Blocks by id, the grass block, and what the world effects ask a block.
    public static apa[] r = new apa[4096];
    public static amp y;
    public int cz;

    public boolean c() {
        return Instrumentos.de(this).opaco;
    }

    public int c(aak mundo, int x, int y, int z) {
        return Instrumentos.de(this).cor;
    }

    public int d() {
        return Instrumentos.de(this).tipo;
    }

    public lx m(int lado) {
        return Instrumentos.de(this).icone;
    }
}
