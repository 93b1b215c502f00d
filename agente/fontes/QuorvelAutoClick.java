import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.reflect.Method;
import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;

/** The auto-clicker: its trigger flips it; it clicks through the game's own click method. */
public final class QuorvelAutoClick {
    public static volatile boolean ativo;
    static long proximo;
    static boolean teclaAntes;
    static MethodHandle clicar;
    static boolean semMetodo;
    private static boolean procurou;

    private QuorvelAutoClick() {
    }

    public static void tick(net.minecraft.client.Minecraft jogo) {
        long agora = QuorvelHud.agora();
        boolean gatilho = false;
        if (jogo.s == null) {
            if (QuorvelConfig.autoMouse >= 0) gatilho = Mouse.isButtonDown(QuorvelConfig.autoMouse);
            else if (QuorvelConfig.autoTecla > 0) gatilho = Keyboard.isKeyDown(QuorvelConfig.autoTecla);
        }
        boolean ligado = QuorvelConfig.ligado("autoclick");
        if (gatilho && !teclaAntes && ligado && jogo.g != null && usavel()) {
            ativo = !ativo;
            QuorvelTela.actionBar(
                    ativo ? "§cAuto click: §aLIGADO §7(aperte de novo para desligar)" : "§cAuto click: §7desligado",
                    50);
        }
        teclaAntes = gatilho;
        if (ativo) {
            if (!ligado) {
                ativo = false;
                if (jogo.g != null) QuorvelTela.actionBar("§cAuto click: §7desligado", 40);
            } else if (jogo.g == null || jogo.g.aX() <= 0 || semMetodo) {
                ativo = false;
            }
        }
        if (!ativo || jogo.s != null) {
            proximo = 0;
            return;
        }
        if (proximo == 0) proximo = agora;
        int lado = QuorvelConfig.autoBotao == 1 ? 1 : 0;
        for (int n = 0; agora >= proximo && n < 10; n++) {
            try {
                clicar.invokeExact(jogo, lado);
            } catch (Throwable t) {
                System.err.println("[QuorvelCliente] auto click desligado: " + t);
                semMetodo = true;
                ativo = false;
                proximo = 0;
                return;
            }
            QuorvelHud.contarCliqueAutomatico(lado, agora);
            proximo += Math.max(1, QuorvelConfig.autoIntervalo);
        }
        if (agora - proximo > 1000) proximo = agora;
    }

    /** The game's click method, found once; false for the rest of the run when it cannot be used. */
    static boolean usavel() {
        if (!procurou) {
            procurou = true;
            try {
                Method m = net.minecraft.client.Minecraft.class.getDeclaredMethod("c", int.class);
                m.setAccessible(true);
                clicar = MethodHandles.lookup().unreflect(m);
            } catch (Throwable t) {
                System.err.println("[QuorvelCliente] auto click desligado: " + t);
                semMetodo = true;
            }
        }
        return !semMetodo;
    }
}
