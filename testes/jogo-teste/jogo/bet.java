public class bet extends mp {
    public void a(bgd t, float a, float b, float c, float d, float e, float f) {
        teste.Registro.jogo("bet.a");
    }

    // Private in the game: the agent reaches them by reflection.
    protected float h = 1.0F, j = 0.6F, au = 0.4F, av = 0.2F;
}
