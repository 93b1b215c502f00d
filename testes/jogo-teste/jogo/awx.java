public class awx {
    public static void a(int x0, int y0, int x1, int y1, int cor) {
    }

    public void b(int x, int y, int u, int v, int l, int a) {
        teste.Registro.jogo("awx.b " + x + " " + y);
    }
}
