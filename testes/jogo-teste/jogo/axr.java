import java.util.ArrayList;
import java.util.List;

/** A screen: buttons, size, and the game's mouse and key handling around them. */
public class axr extends awx {
    public Minecraft g;
    public int h, i;
    public List<awg> k = new ArrayList<awg>();
    public awv m;

    public void b(int i) {
        teste.Registro.jogo("axr.fundo");
    }

    public void a(Minecraft jogo, int largura, int altura) {
        g = jogo;
        m = jogo.q;
        h = largura;
        i = altura;
        k.clear();
        A_();
    }

    public void A_() {
    }

    public void a(int x, int y, float parcial) {
        for (int n = 0; n < k.size(); n++) k.get(n).a(g, x, y);
    }

    public void a(char c, int tecla) {
        if (tecla == 1) {
            g.a((axr) null);
        }
    }

    public void a(int x, int y, int botao) {
        if (botao != 0) return;
        for (int n = 0; n < k.size(); n++) {
            awg b = k.get(n);
            if (b.c(g, x, y)) a(b);
        }
    }

    public void b(int x, int y, int botao) {
    }

    public void a(awg botao) {
    }

    public void c() {
    }

    public void b() {
    }

    public boolean f() {
        return true;
    }

    public void d() {
    }

    public void e() {
        a(0, 0, h, i, 0xC0101010, 0xD0101010);
    }
}
