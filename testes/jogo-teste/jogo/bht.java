public class bht extends bho {
    public bbz a = new bbz();

    public void a(sq j, float p) {
        boolean outra = a(j.cw, j.bS);
        boolean pele = a(j.cv, null);
        if (a(j.cw, null)) a.c(0.0625F);
    }

    public void a(sq j) {
        a(j.cv, null);
        a(j.cw, null);
    }

    public void a(sq j, double x, double y, double z, float g, float p) {
        if (a(j.cw, null)) a.c(0.0625F);
    }

    public void b(sq j) {
        a(j.cv, null);
    }
}
