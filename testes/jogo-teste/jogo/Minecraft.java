import java.io.File;
import org.lwjgl.LWJGLException;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.PixelFormat;

/** Written in the default package (Java source cannot name default-package types from a package); the build moves it to net/minecraft/client. */
public class Minecraft {
    public static File an;
    public avy z = new avy();
    public bdv g = new bdv();
    public awv q = new awv();
    public bfq u = new bfq();
    public bge p = new bge();
    public axr s;
    // What the agent's HUD, screens and input features read.
    public int c = 854, d = 480;
    public bdr b = new bdr();
    public bds e = new bds();
    public aww w = new aww();
    public avw C = new avw();
    public static Minecraft R;
    public ara y;

    public Minecraft() {
        R = this;
        w.d = this;
    }

    public static Minecraft x() {
        return R;
    }

    private void c(int botao) {
        teste.Registro.jogo("clique " + botao);
    }

    public void g() {
        teste.Registro.jogo("sair");
    }

    public void a() throws LWJGLException {
        Display.create(new PixelFormat().withSamples(4));
        Display.update();
    }

    public static File b() {
        if (an == null) an = new File("pasta-do-jogo");
        return an;
    }

    public void a(axr tela) {
        if (s != null) s.b();
        s = tela;
        if (tela != null) {
            int f = 1;
            int k = z.al == 0 ? 1000 : z.al;
            while (f < k && c / (f + 1) >= 320 && d / (f + 1) >= 240) f++;
            tela.a(this, (c + f - 1) / f, (d + f - 1) / f);
        }
    }

    public bfy f = new bfy();
    public bju D = new bju();
}
