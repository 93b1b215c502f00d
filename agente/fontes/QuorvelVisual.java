import org.lwjgl.LWJGLException;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;
import org.lwjgl.opengl.PixelFormat;

/** Rendering tweaks reached from the game's hooks; until they are built every call keeps the game's behaviour. */
public final class QuorvelVisual {
    /** Read by the HUD's status line. */
    public static volatile boolean zoomAtivo, brilhoAtivo;
    /** Antialiasing samples in use; 0 until the window-creation step records them. */
    public static volatile int amostras;

    private QuorvelVisual() {
    }

    /** Every HUD frame: keys and one-time video defaults. */
    public static void tick(net.minecraft.client.Minecraft jogo) {
    }

    /** Window creation: antialiasing by falling back sample count by sample count; the game's own failure reaches the game. */
    public static void criarJanela(PixelFormat formato) throws LWJGLException {
        Display.create(formato);
    }

    /** Block-texture mipmaps before each upload. */
    public static void antesUpload(bio textura) {
    }

    /** Blurred menu background; true when it was drawn. */
    public static boolean fundoMenu(axr tela) {
        return false;
    }

    /** No fog: GL_FOG stays off while the module is on. */
    public static void glEnable(int cap) {
        GL11.glEnable(cap);
    }

    /** Entity distance limit. */
    public static void renderEntidade(bgy render, mp entidade, float parcial) {
        render.a(entidade, parcial);
    }

    /** Chest and sign distance limit. */
    public static void renderBlocoEspecial(bjd render, aqp bloco, float parcial) {
        render.a(bloco, parcial);
    }

    /** Full brightness. */
    public static float gama(float valor) {
        return valor;
    }

    /** No rain or snow. */
    public static boolean semChuva() {
        return false;
    }

    /** Fixed field of view. */
    public static float fovJogador(float valor) {
        return valor;
    }

    /** Chunk updates per frame. */
    public static int chunksPorQuadro() {
        return 2;
    }

    /** Texture animations off. */
    public static boolean semAnimacoes() {
        return false;
    }

    /** Zoom. */
    public static float fov(float valor) {
        return valor;
    }
}
