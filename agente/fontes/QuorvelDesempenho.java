import java.io.IOException;
import java.net.HttpURLConnection;
import org.lwjgl.opengl.Display;

/** Performance tweaks reached from the game's hooks; until they are built every call keeps the game's behaviour. */
public final class QuorvelDesempenho {
    private QuorvelDesempenho() {
    }

    /** Frame swap: the lag meter's frame times. */
    public static void atualizarTela() {
        Display.update();
    }

    /** The frame-time graph, from the HUD frame. */
    public static void lagometro(net.minecraft.client.Minecraft jogo, int largura, int altura) {
    }

    /** NPC skins and capes are not downloaded. */
    public static void antesDeBaixar(mp entidade) {
    }

    /** Image downloads: time-outs. */
    public static void conectar(HttpURLConnection conexao) throws IOException {
        conexao.connect();
    }

    /** Image downloads: the answer code. */
    public static int codigo(HttpURLConnection conexao) throws IOException {
        return conexao.getResponseCode();
    }

    /** Image downloads: a failed address is not tried again. */
    public static void falhou(Throwable erro, String endereco) {
        erro.printStackTrace();
    }

    /** Water, lava, fire and portal animations. */
    public static void animar(bil textura) {
        textura.l();
    }

    /** Entity shadows. */
    public static boolean sombras(boolean valor) {
        return valor;
    }

    /** Copies of a dropped item drawn. */
    public static int copias(int valor) {
        return valor;
    }

    /** Name-tag distance. */
    public static int distNome(int valor) {
        return valor;
    }
}
