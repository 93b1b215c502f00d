public class bfx {
    public bge texturas = new bge();

    public void a(float parcial) {
        int t = texturas.a("http://127.0.0.1/pele.png", "/mob/char.png");
        org.lwjgl.opengl.GL11.glBindTexture(3553, t);
        org.lwjgl.opengl.GL11.glBindTexture(3553, 0);
    }
}
