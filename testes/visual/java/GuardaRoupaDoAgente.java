import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The wardrobe files of one game session, written by the agent's own code: guarda-roupa.json
 * and cache-capas as QuorvelCapas writes them when the server sends the catalogue and the
 * images, and a worn skin.png. The page bench and the end-to-end runs copy them into their
 * data roots.
 *
 *   java GuardaRoupaDoAgente <data root>
 */
public final class GuardaRoupaDoAgente {
    private GuardaRoupaDoAgente() {
    }

    public static void main(String[] args) throws Exception {
        File raiz = new File(args[0]);
        QuorvelConfig.iniciar(raiz);
        List<String[]> itens = Arrays.asList(new String[] {"capa_aurora", "\u00a76Capa \u00a7lAurora", "0"},
                new String[] {"capa_cometa", "Capa Cometa", "0"}, new String[] {"capa_fantasma", "Capa Fantasma", "0"},
                new String[] {"asas_fenix", "Asas de F\u00eanix", "1"},
                new String[] {"asas_corvo", "&5Asas   do Corvo", "1"},
                new String[] {"skin_guardiao-inverno", "Guardião do Inverno", "2"});
        QuorvelCapas.guardaRoupa("capa_aurora", "", itens);
        // capa_fantasma has no image: the server never sent one.
        QuorvelCapas.imagem("capa_aurora", png(capa(1, new Color(0x2f6fd6), new Color(0xf2c14e))));
        QuorvelCapas.imagem("capa_cometa", png(capa(4, new Color(0x3b1d5e), new Color(0xff7a3d))));
        QuorvelCapas.imagem("asas_fenix", png(asa(new Color(0xe8501f), new Color(0xffd23f))));
        QuorvelCapas.imagem("asas_corvo", png(asa(new Color(0x1b1b26), new Color(0x6a5acd))));
        Files.write(new File(raiz, "quorvel/skin.png").toPath(), png(skin()));
        // Only the wardrobe's files: the settings store may have left others.
        for (String nome : new File(raiz, "quorvel").list()) {
            if (!Arrays.asList("guarda-roupa.json", "cache-capas", "skin.png").contains(nome)) {
                Files.delete(new File(raiz, "quorvel/" + nome).toPath());
            }
        }
    }

    static byte[] png(BufferedImage img) throws Exception {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(img, "png", b);
        return b.toByteArray();
    }

    /** A cape of n 64 x 32 frames: the box faces at (0, 0), a band that moves down frame by frame. */
    static BufferedImage capa(int quadros, Color fundo, Color faixa) {
        BufferedImage img = new BufferedImage(64, 32 * quadros, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        for (int q = 0; q < quadros; q++) {
            int y0 = 32 * q;
            g.setColor(fundo.darker());
            g.fillRect(0, y0, 22, 17);
            g.setColor(fundo);
            g.fillRect(1, y0 + 1, 10, 16);
            g.fillRect(12, y0 + 1, 10, 16);
            g.setColor(faixa);
            int y = y0 + 3 + (q * 3) % 12;
            g.fillRect(1, y, 10, 2);
            g.fillRect(12, y, 10, 2);
            g.fillRect(5, y0 + 8, 2, 6);
        }
        g.dispose();
        return img;
    }

    /** One 32 x 32 wing, root at the left edge: feathers that grow towards the tip. */
    static BufferedImage asa(Color pena, Color ponta) {
        BufferedImage img = new BufferedImage(32, 32, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        for (int x = 0; x < 32; x++) {
            int alto = 6 + x / 2, topo = 16 - alto / 2 - x / 6;
            g.setColor(x > 24 ? ponta : pena);
            g.fillRect(x, Math.max(0, topo), 1, Math.min(32, alto + (x % 4 == 0 ? 3 : 0)));
        }
        g.dispose();
        return img;
    }

    /** A 64 x 64 skin with an opaque base layer: face, shirt, trousers, shoes. */
    static BufferedImage skin() {
        BufferedImage img = new BufferedImage(64, 64, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        Color pele = new Color(0xd9a066), cabelo = new Color(0x4a2f1b), camisa = new Color(0x2e8b57);
        Color calca = new Color(0x283a7a), olho = new Color(0x1e1e1e);
        g.setColor(pele);
        g.fillRect(0, 0, 32, 16);
        g.setColor(cabelo);
        g.fillRect(8, 0, 8, 8);
        g.fillRect(0, 8, 32, 2);
        g.setColor(olho);
        g.fillRect(9, 12, 2, 1);
        g.fillRect(13, 12, 2, 1);
        g.setColor(camisa);
        g.fillRect(16, 16, 40, 16);
        g.fillRect(32, 48, 16, 16);
        g.setColor(calca);
        g.fillRect(0, 16, 16, 16);
        g.fillRect(16, 48, 16, 16);
        g.setColor(pele);
        g.fillRect(44, 20, 4, 12);
        g.fillRect(36, 52, 4, 12);
        g.dispose();
        return img;
    }
}
