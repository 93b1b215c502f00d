import org.lwjgl.opengl.GL11;

/** In-game interface tweaks; until built every call keeps the game's behaviour. */
public final class QuorvelInterface {
    /** The selectable colours by index, named by the settings screen: Preto, Branco, Vermelho, Ciano, Amarelo, Verde, Roxo. */
    public static final int[] CORES = {0x000000, 0xFFFFFF, 0xFF4040, 0x40E0FF, 0xFFE040, 0x50FF50, 0xC060FF};

    private QuorvelInterface() {
    }

    /** Name tags with background: the box colour. */
    public static void fundoNome(bgd tess, float r, float g, float b, float a) {
        tess.a(r, g, b, a);
    }

    /** Name tags with background: the text. */
    public static int textoNome(awv fonte, String texto, int x, int y, int cor) {
        return fonte.b(texto, x, y, cor);
    }

    /** Scoreboard without numbers. */
    public static String placar(String texto) {
        return texto;
    }

    /** Hook 37: each message before the game adds it, with its mention and head marks. */
    public static String chat(awh chat, String mensagem, int id, boolean atualizar) {
        if (atualizar || mensagem == null) return mensagem;
        return QuorvelChat.marcar(mensagem);
    }

    /** Block outline colour. */
    public static void corContorno(float r, float g, float b, float a) {
        GL11.glColor4f(r, g, b, a);
    }

    /** Block outline width. */
    public static void larguraContorno(float largura) {
        GL11.glLineWidth(largura);
    }

    /** Own crosshair. */
    public static void mira(awx gui, int x, int y, int u, int v, int largura, int altura) {
        gui.b(x, y, u, v, largura, altura);
    }

    /** Low-health warning at the screen's edge. */
    public static void vinheta(net.minecraft.client.Minecraft jogo, int largura, int altura) {
    }
}
