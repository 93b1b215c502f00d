import java.awt.image.BufferedImage;
import java.util.Map;
import java.util.TreeMap;

/** The texture manager: downloads, binds, the animation tick, uploads and deletes. */
public class bge {
    // Private, as in the game: the agent reaches it by reflection.
    private int k = 7;
    private int proxima = 100;
    /** Live uploaded textures with their images. */
    public final Map<Integer, BufferedImage> vivas = new TreeMap<Integer, BufferedImage>();

    public void c(int textura) {
        Pintor.atual.ligar(textura);
    }

    public int a(String endereco, String padrao) {
        return 7;
    }

    public void b(String textura) {
        porNome = textura;
    }

    /** The last texture bound by name. */
    public String porNome;

    public void b() {
        teste.Registro.jogo("bge.b");
    }

    public int a(BufferedImage imagem) {
        // The window tier's painter uploads it for real and names it; the recording tier counts.
        int t = Pintor.atual.getClass() == Pintor.class ? proxima++ : Pintor.atual.textura(imagem);
        vivas.put(t, imagem);
        return t;
    }

    public void a(int textura) {
        vivas.remove(textura);
    }

    public int ligada() {
        return k;
    }

    public void c() {
        teste.Registro.jogo("bge.c");
    }
}
