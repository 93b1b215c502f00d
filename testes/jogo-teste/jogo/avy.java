public class avy {
    public boolean j = true;
    public float ak = 0.5F;
    public boolean ab;
    public int aa, al;
    public ava I = new ava(17), J = new ava(30), K = new ava(31), L = new ava(32), M = new ava(57), Q = new ava(42);
    public int i = 1, k = 1, e = 0;
    public boolean v = true, l = true;

    public void b() {
        teste.Registro.jogo("avy.b");
    }
}
