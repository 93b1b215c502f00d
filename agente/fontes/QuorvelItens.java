import org.lwjgl.opengl.GL11;

/** Dropped items lying on the ground at a fixed angle instead of bobbing and spinning. */
public final class QuorvelItens {
    static final float ALTURA_BLOCO = 0.0F, ALTURA_ITEM = -0.105F;
    private static final float GRAUS = 57.29578F;

    static rh atual;
    static boolean ativo, bloco;

    private QuorvelItens() {
    }

    /** At the start of each dropped item's drawing. */
    public static void inicio(rh item) {
        atual = item;
        ativo = false;
        try {
            // The game sets bhi.g while it draws the item inside an item frame: that one stays as the game draws it.
            if (item == null || !QuorvelConfig.ligado("itens_deitados") || bhi.g) return;
            wm pilha = item.d();
            if (pilha == null) return;
            int id = pilha.c;
            apa[] blocos = apa.r;
            bloco = pilha.d() == 0 && id >= 0 && id < blocos.length && blocos[id] != null && bgf.a(blocos[id].d());
            ativo = true;
        } catch (Throwable t) {
            ativo = false;
        }
    }

    public static float bob(float valor) {
        if (!ativo) return valor;
        return bloco ? ALTURA_BLOCO : ALTURA_ITEM;
    }

    public static float giro(float valor) {
        return ativo ? atual.c * GRAUS : valor;
    }

    /** The flat item's turn towards the camera; lying, it keeps its own angle and faces up. */
    public static void girar2D(float angulo, float x, float y, float z) {
        if (ativo) {
            GL11.glRotatef(atual.c * GRAUS, 0, 1, 0);
            GL11.glRotatef(-90, 1, 0, 0);
        } else {
            GL11.glRotatef(angulo, x, y, z);
        }
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        atual = null;
        ativo = bloco = false;
    }
}
