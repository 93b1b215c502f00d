import java.io.File;
import java.net.Socket;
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
    public bds e;
    private static Minecraft instancia;

    public Minecraft() {
        instancia = this;
    }

    public static Minecraft x() {
        return instancia;
    }

    public void janela() throws LWJGLException {
        Display.create(new PixelFormat().withSamples(4));
        Display.update();
    }

    public void rede(Socket socket) throws java.io.IOException {
        socket.setTrafficClass(16);
    }

    public static File b() {
        if (an == null) an = new File("pasta-do-jogo");
        return an;
    }

    public void a(axr tela) {
        s = tela;
    }
}
