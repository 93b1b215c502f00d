public class bgd {
    public static final bgd a = new bgd();

    public void a(float r, float g, float b) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b);
    }

    public void a(float r, float g, float b, float a) {
        teste.Registro.jogo("bgd.a " + r + " " + g + " " + b + " " + a);
    }
}
