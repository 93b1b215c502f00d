import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;

/** Sneak and walk toggles and automatic sprint. */
public final class QuorvelMovimento {
    static final int CEGUEIRA = 15;
    public static volatile boolean agachado, andando;
    static boolean antesAgachar, antesAndar, forcandoAgachar, forcandoAndar;
    static int ultimoTras;

    private QuorvelMovimento() {
    }

    public static void tick(net.minecraft.client.Minecraft jogo) {
        bdv p = jogo.g;
        boolean livre = p != null && jogo.s == null;
        avy o = jogo.z;
        boolean ag = tecla(QuorvelConfig.agacharTecla);
        if (ag && !antesAgachar && livre && QuorvelConfig.ligado("agachar")) {
            agachado = !agachado;
            QuorvelTela.actionBar(agachado ? "§aAgachar fixo: ligado" : "§7Agachar fixo: desligado", 30);
        }
        antesAgachar = ag;
        boolean an = tecla(QuorvelConfig.andarTecla);
        if (an && !antesAndar && livre && QuorvelConfig.ligado("andar_auto")) {
            andando = !andando;
            QuorvelTela.actionBar(andando ? "§aAndar automatico: ligado" : "§7Andar automatico: desligado", 30);
        }
        antesAndar = an;
        if (p == null || !QuorvelConfig.ligado("agachar")) agachado = false;
        if (p == null || !QuorvelConfig.ligado("andar_auto")) andando = false;

        int tras = o.K.f;
        if (andando && livre && (tras != ultimoTras || fisico(o.K))) {
            andando = false;
            QuorvelTela.actionBar("§7Andar automatico: desligado", 30);
        }
        ultimoTras = tras;

        forcandoAgachar = segurar(o.Q, agachado && livre, forcandoAgachar);
        forcandoAndar = segurar(o.I, andando && livre, forcandoAndar);

        if (livre && QuorvelConfig.ligado("sprint_auto") && o.I.e && !o.Q.e && !p.ah() && !p.m(CEGUEIRA)) p.c(true);
    }

    /** Holds the binding down while asked; afterwards it goes back to its key's physical state. */
    private static boolean segurar(ava k, boolean quer, boolean forcando) {
        if (quer) k.e = true;
        else if (forcando) k.e = fisico(k);
        return quer;
    }

    private static boolean tecla(int k) {
        return k > 0 && Keyboard.isKeyDown(k);
    }

    /** Whether the binding's own key or mouse button (code + 100 for negative codes) is down. */
    static boolean fisico(ava k) {
        int c = k.d;
        if (c < 0) return Mouse.isButtonDown(c + 100);
        return c > 0 && Keyboard.isKeyDown(c);
    }
}
