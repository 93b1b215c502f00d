public class awv {
    public int a(String s) {
        return Pintor.atual.largura(s);
    }

    public int a(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.a " + s);
        return Pintor.atual.texto(s, x, y, cor, true);
    }

    public int b(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.b " + s);
        return Pintor.atual.texto(s, x, y, cor, false);
    }
}
