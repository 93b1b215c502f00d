public class bgy {
    public static bgy a = new bgy();
    public static double b, c, d;
    public float j, k;

    public void a(mp e, float f) {
        teste.Registro.jogo("bgy.a");
    }
}
