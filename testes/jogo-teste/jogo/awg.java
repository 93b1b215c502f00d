/** A button: size, place, label, id, enabled and visible. */
public class awg extends awx {
    public int a, b, c, d;
    public String e;
    public int f;
    public boolean g = true, h = true;

    public awg() {
        this(0, 0, 0, 200, 20, "");
    }

    public awg(int id, int x, int y, int largura, int altura, String texto) {
        f = id;
        c = x;
        d = y;
        a = largura;
        b = altura;
        e = texto;
    }

    public void a(Minecraft jogo, int mx, int my) {
        if (!h) return;
        awx.a(c, d, c + a, d + b, g ? 0xFF6F6F6F : 0xFF3A3A3A);
        jogo.q.a(e, c + a / 2 - jogo.q.a(e) / 2, d + (b - 8) / 2, g ? 0xE0E0E0 : 0xA0A0A0);
    }

    public boolean c(Minecraft jogo, int mx, int my) {
        return g && h && mx >= c && my >= d && mx < c + a && my < d + b;
    }
}
