/** The tessellator; like the game's, it refuses to start while drawing. */
public class bgd {
    public static final bgd a = new bgd();
    public int vertices;
    private boolean desenhando;

    public void a(float r, float g, float b) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b);
    }

    public void a(float r, float g, float b, float a) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b + " " + a);
        Pintor.atual.corVertice(r, g, b, a);
    }

    public void b() {
        if (desenhando) throw new IllegalStateException("Already tesselating!");
        desenhando = true;
        Pintor.atual.quads();
    }

    public void a(double x, double y, double z) {
        vertices++;
        Pintor.atual.vertice(x, y, z);
    }

    public void a(double x, double y, double z, double u, double v) {
        vertices++;
        Pintor.atual.vertice(x, y, z, u, v);
    }

    public void b(float x, float y, float z) {
    }

    public int a() {
        if (!desenhando) throw new IllegalStateException("Not tesselating!");
        desenhando = false;
        Pintor.atual.fimQuads();
        return 0;
    }
}
