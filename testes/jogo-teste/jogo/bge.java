import java.awt.image.BufferedImage;
import java.util.HashMap;

/** The texture manager: downloads, binds, the animation tick, uploads and deletes. */
public class bge {
    // Private, as in the game: the agent reaches it by reflection.
    private int k = 7;
    /** Live uploaded textures with their images. */
    public final HashMap<Integer, BufferedImage> b = new HashMap<Integer, BufferedImage>();

    public void c(int textura) {
        Pintor.atual.ligar(textura);
    }

    public int a(String endereco, String padrao) {
        return 7;
    }

    public void b(String textura) {
        Instrumentos.de(this).porNome = textura;
    }

    public void b() {
        teste.Registro.jogo("bge.b");
    }

    public int a(BufferedImage imagem) {
        // The window tier's painter uploads it for real and names it; the recording tier counts.
        int t = Pintor.atual.getClass() == Pintor.class ? Instrumentos.de(this).proxima++
                                                        : Pintor.atual.textura(imagem);
        b.put(t, imagem);
        return t;
    }

    public void a(int textura) {
        b.remove(textura);
    }

    public void c() {
        teste.Registro.jogo("bge.c");
    }
}
