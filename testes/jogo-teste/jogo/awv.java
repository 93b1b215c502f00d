public class awv {
    public int a(String s) {
        return s.length() * 6;
    }

    public int a(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.a " + s);
        return 1;
    }

    public int b(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.b " + s);
        return 2;
    }
}
