public class awx {
    public void b(int x, int y, int u, int v, int l, int a) {
        teste.Registro.jogo("awx.b " + x + " " + y);
    }

    public static void a(int x1, int y1, int x2, int y2, int cor) {
        Pintor.atual.retangulo(x1, y1, x2, y2, cor);
    }

    public void a(int x1, int y1, int x2, int y2, int cima, int baixo) {
        Pintor.atual.gradiente(x1, y1, x2, y2, cima, baixo);
    }
}
