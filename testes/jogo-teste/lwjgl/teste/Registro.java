package teste;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** What the test game saw: agent calls (from the recording copies), GL calls and the game's own steps. */
public final class Registro {
    private static final List<String> LINHAS = new ArrayList<String>();
    // Lines of the agent's own threads (the ticket thread) come after the game thread's, so a
    // block's text does not depend on when they ran.
    private static final List<String> OUTRAS = new ArrayList<String>();
    private static final Thread JOGO = Thread.currentThread();

    private Registro() {
    }

    public static synchronized void agente(String metodo, Object[] args) {
        StringBuilder sb = new StringBuilder(metodo).append('(');
        for (int i = 0; i < args.length; i++) sb.append(i > 0 ? ", " : "").append(texto(args[i]));
        linha(sb.append(')').toString());
    }

    public static synchronized void jogo(String passo) {
        linha("jogo " + passo);
    }

    public static synchronized void gl(String chamada, Object... args) {
        agente(chamada, args);
    }

    private static void linha(String l) {
        (Thread.currentThread() == JOGO ? LINHAS : OUTRAS).add(l);
    }

    /** Takes and clears what was recorded: the game thread's lines, then the others'. */
    public static synchronized List<String> tirar() {
        List<String> l = new ArrayList<String>(LINHAS);
        l.addAll(OUTRAS);
        LINHAS.clear();
        OUTRAS.clear();
        return l;
    }

    private static String texto(Object o) {
        if (o == null) return "null";
        if (o instanceof String) return "\"" + o + "\"";
        if (o instanceof Number || o instanceof Boolean || o instanceof Character) return o.toString();
        if (o instanceof float[]) return Arrays.toString((float[]) o);
        String nome = o.getClass().getName();
        return nome.substring(nome.lastIndexOf('.') + 1);
    }
}
