import org.lwjgl.input.Keyboard;

/** Freelook: while its key is held the camera turns around the player, who keeps facing ahead. */
public final class QuorvelFreelook {
    public static volatile boolean ativo;
    static float giroExtra;
    static float inclinacao;
    static int visaoAntes;

    private QuorvelFreelook() {
    }

    public static void tique(net.minecraft.client.Minecraft jogo) {
        int k = QuorvelConfig.freelookTecla;
        boolean segura =
                jogo.g != null && jogo.s == null && QuorvelConfig.ligado("freelook") && k > 0 && Keyboard.isKeyDown(k);
        if (segura && !ativo) {
            giroExtra = 0.0F;
            inclinacao = jogo.g.B;
            visaoAntes = jogo.z.aa;
            if (visaoAntes == 0) jogo.z.aa = 1;
            ativo = true;
        } else if (!segura && ativo) {
            ativo = false;
            jogo.z.aa = visaoAntes;
        }
    }

    public static void girar(bdv jogador, float dx, float dy) {
        if (!ativo) {
            jogador.c(dx, dy);
            return;
        }
        giroExtra += dx * 0.15F;
        inclinacao = Math.max(-90.0F, Math.min(90.0F, inclinacao - dy * 0.15F));
    }

    public static float giro(float yaw) {
        return ativo ? yaw + giroExtra : yaw;
    }

    public static float inclinacao(float pitch) {
        return ativo ? inclinacao : pitch;
    }
}
