public class bfx {
    public bge p = new bge();

    public void a(float parcial) {
        int t = p.a("http://127.0.0.1/pele.png", "/mob/char.png");
        org.lwjgl.opengl.GL11.glBindTexture(3553, t);
        org.lwjgl.opengl.GL11.glBindTexture(3553, 0);
    }
}
