import net.minecraft.client.Minecraft;

/** Capes and wings; until built every call keeps the game's behaviour. */
public final class QuorvelCapas {
    private QuorvelCapas() {
    }

    /** Cape drawing: animated frames and the cloth cape. */
    public static void desenharCapa(bbz modelo, float escala, sq jogador, float parcial) {
        modelo.c(escala);
    }

    /** Cape bind: the network's cape texture. */
    public static boolean capa(boolean doJogo, sq jogador) {
        return doJogo;
    }

    public static void limpar() {
    }

    public static void aoConectar(Minecraft mc) {
    }

    public static void definir(String jogador, String id) {
    }

    public static void definirAsas(String jogador, String id) {
    }

    public static void imagem(String id, byte[] png) {
    }

    public static void guardaRoupa(String capa, String asas, java.util.List<String[]> itens) {
    }

    /** Wings, after the player's special parts. */
    public static void asas(sq jogador, float parcial) {
    }
}
