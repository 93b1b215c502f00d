public class apa {
    // Blocks by id, the grass block, and what the world effects ask a block.
    public static apa[] r = new apa[4096];
    public static amp y;
    public int cz;
    public boolean opaco = true;
    public int tipo;
    public int cor = 0x48B518;
    public lx icone;

    public boolean c() {
        return opaco;
    }

    public int c(aak mundo, int x, int y, int z) {
        return cor;
    }

    public int d() {
        return tipo;
    }

    public lx m(int lado) {
        return icone;
    }
}
