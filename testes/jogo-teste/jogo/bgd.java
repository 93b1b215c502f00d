public class bgd {
    public static final bgd a = new bgd();

    public void b() {
        Pintor.atual.quads();
    }

    public void a(double x, double y, double z, double u, double v) {
        Pintor.atual.vertice(x, y, z, u, v);
    }

    public int a() {
        Pintor.atual.fimQuads();
        return 0;
    }

    public void a(float r, float g, float b) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b);
    }

    public void a(float r, float g, float b, float a) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b + " " + a);
    }
}
