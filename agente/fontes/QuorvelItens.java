import org.lwjgl.opengl.GL11;

/** Lying dropped items; until built every call keeps the game's behaviour. */
public final class QuorvelItens {
    private QuorvelItens() {
    }

    public static void inicio(rh item) {
    }

    public static float bob(float valor) {
        return valor;
    }

    public static float giro(float valor) {
        return valor;
    }

    /** The flat item's turn towards the camera. */
    public static void girar2D(float angulo, float x, float y, float z) {
        GL11.glRotatef(angulo, x, y, z);
    }
}
