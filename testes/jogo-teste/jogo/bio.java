public class bio {
    public int d = 16;
    public int e = 32;

    public void g() {
        org.lwjgl.opengl.GL11.glTexImage2D(3553, 0, 6408, d, e, 0, 6408, 5121, null);
    }
}
