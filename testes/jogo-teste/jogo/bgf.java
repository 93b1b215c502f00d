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

    /** Render types drawn as a 3D block in item form. */
    public static boolean a(int tipo) {
        return tipo == 0 || tipo == 31 || tipo == 39 || tipo == 13 || tipo == 10 || tipo == 11 || tipo == 27
                || tipo == 22 || tipo == 21 || tipo == 16 || tipo == 26 || tipo == 32 || tipo == 35;
    }
}
