public class bjd {
    public void a(aqp e, float f) {
        teste.Registro.jogo("bjd.a");
    }
}
