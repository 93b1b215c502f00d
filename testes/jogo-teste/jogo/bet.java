public class bet extends mp {
    public void a(bgd t, float a, float b, float c, float d, float e, float f) {
        teste.Registro.jogo("bet.a");
    }
}
