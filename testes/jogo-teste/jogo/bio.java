public class bio {
    public int d = 16;
    public int e = 32;

    public void g() {
        org.lwjgl.opengl.GL11.glTexImage2D(3553, 0, 6408, d, e, 0, 6408, 5121, null);
    }
    // The texture name and its pixel buffer (RGBA, row by row), read before the upload.
    public String m = "terrain";
    public java.nio.ByteBuffer r;

    public String f() {
        return m;
    }

    public java.nio.ByteBuffer h() {
        return r;
    }
}
