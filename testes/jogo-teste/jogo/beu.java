public class beu {
    public void a(bet particula) {
        teste.Registro.jogo("beu.adicionar");
    }

    public void a(mp e, float f) {
        Instrumentos.particula(this).a(bgd.a, f, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F);
    }

    public void b(mp e, float f) {
        Instrumentos.particula(this).a(bgd.a, f, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F);
    }
}
