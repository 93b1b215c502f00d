public class bgy {
    public void a(mp e, float f) {
        teste.Registro.jogo("bgy.a");
    }
}
