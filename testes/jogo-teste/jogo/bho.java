public class bho extends bgz {
    public bcd i;

    public void a(ng e, String nome, double x, double y, double z, int limite) {
        bgd.a.a(0.0F, 0.0F, 0.0F, 0.25F);
        Instrumentos.fonte(this).b(nome, 0, limite, -1);
    }

    public void a(ng e) {
        teste.Registro.jogo("bho.textura");
    }

    public void a(ng e, double x, double y, double z, float g, float p) {
        org.lwjgl.opengl.GL11.glColor4f(1.0F, 0.0F, 0.0F, 0.4F);
        org.lwjgl.opengl.GL11.glColor4f(1.0F, 0.4F, 0.0F, 0.5F);
        org.lwjgl.opengl.GL11.glColor4f(p, 0.0F, 0.0F, Math.min(0.4F, p));
    }
}
