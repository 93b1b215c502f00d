public class avy {
    public boolean j = true;
    public float ak = 0.5F;
    public boolean ab;
    public int aa, al;
    public ava I = new ava("key.forward", 17), J = new ava("key.left", 30), K = new ava("key.back", 31),
               L = new ava("key.right", 32), M = new ava("key.jump", 57), Q = new ava("key.sneak", 42);
    public int i = 1, k = 1, e = 0;
    public boolean v = true, l = true;

    /** A mouse button is bound as its code less 100. */
    public static String c(int codigo) {
        return codigo < 0 ? "Button " + (codigo + 101) : org.lwjgl.input.Keyboard.getKeyName(codigo);
    }

    public void b() {
        teste.Registro.jogo("avy.b");
    }
}
