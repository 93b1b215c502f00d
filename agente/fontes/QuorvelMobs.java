import java.awt.image.BufferedImage;
import java.io.InputStream;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** The giant's texture: the agent's own, until the server sends one. */
public final class QuorvelMobs {
    public static final String PADRAO = "/quorvel/korrin-gigante.png";
    static final int MAX_PADRAO = 65536;
    private static final int TEXTURA_2D = 3553;
    private static final byte[] REVERTER = new byte[0];

    /** From the server, not yet turned into a texture; empty = back to the built-in one. */
    static volatile byte[] doServidor;
    /** Render thread only; -1 = none. */
    static int textura = -1;
    static boolean falhou;

    private QuorvelMobs() {
    }

    // Under the lock tirar takes: a texture arriving between its read and its clearing would be lost.

    /** Message 98: only the giant's texture is taken. */
    public static synchronized void recebida(String nome, byte[] png) {
        if ("gigante".equals(nome) && png != null) doServidor = png;
    }

    /** On each new connection: back to the built-in texture. */
    public static synchronized void limpar() {
        doServidor = REVERTER;
    }

    private static synchronized byte[] tirar() {
        byte[] b = doServidor;
        doServidor = null;
        return b;
    }

    /** Hook 21: true when it bound the giant's texture (the game then binds none). */
    public static boolean textura(ng mob) {
        if (!(mob instanceof rz)) return false;
        try {
            bge gestor = Minecraft.x().p;
            byte[] b = tirar();
            if (b != null) {
                BufferedImage img = b.length > 0 ? ler(b) : null;
                trocar(gestor, img != null ? img : padrao());
            } else if (textura < 0 && !falhou) {
                trocar(gestor, padrao());
            }
            if (textura < 0) return false;
            GL11.glBindTexture(TEXTURA_2D, textura);
            QuorvelHolo.texturaVelha(gestor);
            return true;
        } catch (Throwable t) {
            return false;
        }
    }

    private static void trocar(bge gestor, BufferedImage img) {
        if (textura >= 0) gestor.a(textura);
        textura = -1;
        // A failed upload counts too: the built-in image is not decoded again every frame.
        falhou = true;
        if (img == null) return;
        textura = gestor.a(img);
        falhou = false;
    }

    /** The top 64 x 32 of a skin-sized image in the top half of a 64 x 64 one, or null. */
    static BufferedImage ler(byte[] b) {
        try {
            if (!QuorvelPng.skinAceitavel(b)) return null;
            BufferedImage img = QuorvelPng.ler(b);
            if (img.getWidth() != 64 || img.getHeight() < 32) return null;
            BufferedImage nova = new BufferedImage(64, 64, BufferedImage.TYPE_INT_ARGB);
            nova.setRGB(0, 0, 64, 32, img.getRGB(0, 0, 64, 32, null, 0, 64), 0, 64);
            return nova;
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] skin do gigante: " + e);
            return null;
        }
    }

    static BufferedImage padrao() {
        try (InputStream in = QuorvelMobs.class.getResourceAsStream(PADRAO)) {
            byte[] b = in == null ? null : QuorvelPng.ate(in, MAX_PADRAO);
            return b == null ? null : ler(b);
        } catch (Exception e) {
            return null;
        }
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        doServidor = null;
        textura = -1;
        falhou = false;
    }
}
