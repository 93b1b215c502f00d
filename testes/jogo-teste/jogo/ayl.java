public class ayl extends axr {
    public void a(java.util.List<?> linhas, int x, int y) {
        if (linhas.isEmpty()) return;
        teste.Registro.jogo("ayl.dica");
        Instrumentos.dica(this, linhas, x, y);
    }

    public void a(int x, int y, float parcial) {
        teste.Registro.jogo("ayl.desenhar");
    }
}
