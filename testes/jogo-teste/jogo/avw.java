public class avw {
    public int a;
    public int b;

    public void c() {
        a = org.lwjgl.input.Mouse.getDX();
        b = org.lwjgl.input.Mouse.getDY();
    }
}
