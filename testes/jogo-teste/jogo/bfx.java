public class bfx {
    public void a(float parcial) {
        int t = Instrumentos.texturas(this).a("http://127.0.0.1/pele.png", "/mob/char.png");
        org.lwjgl.opengl.GL11.glBindTexture(3553, t);
        org.lwjgl.opengl.GL11.glBindTexture(3553, 0);
    }
}
