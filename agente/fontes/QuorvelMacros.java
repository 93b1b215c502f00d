import java.util.List;
import org.lwjgl.input.Keyboard;

/** Macros: a key press sends its chat command, at most once per 600 ms per key. */
public final class QuorvelMacros {
    static final long INTERVALO = 600;
    static final boolean[] apertada = new boolean[256];
    static final long[] ultimo = new long[256];

    static {
        java.util.Arrays.fill(ultimo, Long.MIN_VALUE / 2);
    }

    private QuorvelMacros() {
    }

    public static void tick(net.minecraft.client.Minecraft jogo) {
        List<QuorvelConfig.Macro> lista = QuorvelConfig.macros();
        if (lista.isEmpty() || jogo.g == null) return;
        boolean livre = jogo.s == null && !jogo.z.ab;
        long agora = QuorvelHud.agora();
        for (int i = 0, n = lista.size(); i < n; i++) {
            QuorvelConfig.Macro m = lista.get(i);
            int k = m.tecla;
            if (k <= 0 || k >= apertada.length) continue;
            boolean segura = livre && Keyboard.isKeyDown(k);
            boolean antes = apertada[k];
            apertada[k] = segura;
            if (segura && !antes && agora - ultimo[k] >= INTERVALO) {
                ultimo[k] = agora;
                String texto = semControle(m.comando);
                if (!texto.isEmpty()) jogo.g.d(texto);
            }
        }
    }

    /** The command as chat text: control characters never reach the server. */
    static String semControle(String s) {
        StringBuilder sb = new StringBuilder(s.length());
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (!Character.isISOControl(c)) sb.append(c);
        }
        return sb.toString();
    }
}
