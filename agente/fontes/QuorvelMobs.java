/** The giant's texture; until built the game binds its own. */
public final class QuorvelMobs {
    private QuorvelMobs() {
    }

    public static void limpar() {
    }

    public static void recebida(String nome, byte[] png) {
    }

    public static boolean textura(ng mob) {
        return false;
    }
}
