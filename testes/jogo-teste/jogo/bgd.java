/** The tessellator; like the game's, it refuses to start while drawing. */
public class bgd {
    public static final bgd a = new bgd();
    public int i;
    private boolean z;

    public void a(float r, float g, float b) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b);
    }

    public void a(float r, float g, float b, float a) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b + " " + a);
        Pintor.atual.corVertice(r, g, b, a);
    }

    public void b() {
        if (z) throw new IllegalStateException("Already tesselating!");
        z = true;
        Pintor.atual.quads();
    }

    public void a(double x, double y, double z) {
        i++;
        Pintor.atual.vertice(x, y, z);
    }

    public void a(double x, double y, double z, double u, double v) {
        i++;
        Pintor.atual.vertice(x, y, z, u, v);
    }

    public void b(float x, float y, float z) {
    }

    public int a() {
        if (!z) throw new IllegalStateException("Not tesselating!");
        z = false;
        Pintor.atual.fimQuads();
        return 0;
    }
}
