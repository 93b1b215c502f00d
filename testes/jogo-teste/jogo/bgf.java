public class bgf {
    public aak a;

    public boolean a(apa b, int x, int y, int z, float r, float g, float bl) {
        lx l1 = amp.p();
        lx l2 = amp.p();
        lx l3 = amp.p();
        lx l4 = amp.p();
        lx l5 = amp.p();
        return l5 == null;
    }

    public boolean b(apa b, int x, int y, int z, float r, float g, float bl) {
        lx l1 = amp.p();
        return true;
    }

    public boolean d(apa b, int x, int y, int z, float r, float g, float bl) {
        lx l1 = amp.p();
        return true;
    }

    public boolean o(apa b, int x, int y, int z) {
        bgd.a.a(1.0F, 0.5F, 0.25F);
        return true;
    }
}
