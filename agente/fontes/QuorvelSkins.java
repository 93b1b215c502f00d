import net.minecraft.client.Minecraft;

/** Launcher skins; until built every call keeps the game's behaviour. */
public final class QuorvelSkins {
    private QuorvelSkins() {
    }

    public static void limpar() {
    }

    public static void aoConectar(Minecraft mc) {
    }

    public static void recebida(String jogador, byte[] png) {
    }

    /** Skin texture bind. */
    public static boolean textura(boolean doJogo, sq jogador) {
        return doJogo;
    }

    /** The player model (slim or wide arms). */
    public static bbz modelo(sq jogador, bbz atual) {
        return atual;
    }

    /** First-person hand texture. */
    public static int texturaMao(int textura) {
        return textura;
    }
}
