/** Titles, action bar, toasts and corner texts from the server; built with the server channel. */
public final class QuorvelTela {
    private QuorvelTela() {
    }

    public static void titulo(String titulo, String subtitulo, int entra, int fica, int sai) {
    }

    public static void actionBar(String texto, int ticks) {
    }

    public static void notificacao(int icone, String titulo, String texto, int ticks) {
    }

    public static void elemento(String id, int canto, int ordem, String texto) {
    }

    public static void removerElemento(String id) {
    }

    public static void limpar() {
    }

    public static void desenhar(net.minecraft.client.Minecraft jogo, int largura, int altura, bhi itens) {
    }
}
