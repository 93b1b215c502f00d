public class awx {
    public void b(int x, int y, int u, int v, int l, int a) {
        teste.Registro.jogo("awx.b " + x + " " + y);
    }
}
