/** An item stack: id, count, damage; items 256 and up (tools and armour) wear out. */
public class wm {
    public int a, c, e;

    public wm() {
    }

    public wm(int id, int quantos, int dano) {
        c = id;
        a = quantos;
        e = dano;
    }

    public boolean g() {
        return c == 276 || (c >= 298 && c <= 317);
    }

    public int k() {
        return e;
    }

    public int l() {
        int maximo = Instrumentos.de(this).maximo;
        return g() ? (maximo > 0 ? maximo : 200) : 0;
    }

    /** Blocks lie on sheet 0, items on sheet 1. */
    public int d() {
        return c < 256 ? 0 : 1;
    }
}
