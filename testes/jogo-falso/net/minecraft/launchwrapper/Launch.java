package net.minecraft.launchwrapper;

import java.io.File;
import java.io.FileOutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;

/**
 * Stand-in for the game for tests: writes what it was started with, and what the agent took
 * from the launcher, as one JSON object, prints one line and exits.
 *
 * QUORVEL_JOGO_FALSO_REGISTRO: the file to write (default jogo-falso.json in the working folder).
 * QUORVEL_JOGO_FALSO_CODIGO: the exit code (default 0).
 * QUORVEL_JOGO_FALSO_ESPERAR: when set, stays running after writing until it is killed.
 * QUORVEL_JOGO_FALSO_LIBERAR: a file; when set, exits only once that file exists (at most 2 min),
 *   so a test can read what the launcher holds while the game runs.
 * QUORVEL_JOGO_FALSO_NOVOS: steps run before writing, separated by commas: "novo" asks the
 *   agent for a fresh ticket (each answer goes to "novos"), "pausa" waits 3.2 s, "trocar"
 *   replaces the agent's secret by a wrong one.
 */
public final class Launch {
    private Launch() {
    }

    public static void main(String[] args) throws Exception {
        String registro = System.getenv("QUORVEL_JOGO_FALSO_REGISTRO");
        File destino = registro != null && !registro.isEmpty() ? new File(registro) : new File("jogo-falso.json");
        StringBuilder sb = new StringBuilder("{\"argumentos\":[");
        for (int i = 0; i < args.length; i++) sb.append(i > 0 ? "," : "").append(json(args[i]));
        sb.append("],\"pid\":").append(json(new File("/proc/self").getCanonicalFile().getName()));
        sb.append(",\"pasta_de_trabalho\":").append(json(new File("").getAbsolutePath()));
        sb.append(",\"quorvel_pasta\":").append(json(System.getProperty("quorvel.pasta")));
        // The way game-side code reaches the agent: by name, through the system class loader.
        Class<?> agente = carregar("net.quorvel.cliente.Agente");
        sb.append(",\"agente\":").append(agente != null);
        sb.append(",\"bilhete\":").append(json(chamar(agente, "pegarBilhete")));
        sb.append(",\"segundo_bilhete\":").append(json(chamar(agente, "pegarBilhete")));
        sb.append(",\"segredo\":").append(json(campo(agente, "segredo")));
        sb.append(",\"novos\":[");
        String passos = System.getenv("QUORVEL_JOGO_FALSO_NOVOS");
        int novos = 0;
        for (String passo : passos == null || passos.isEmpty() ? new String[0] : passos.split(",")) {
            if (passo.equals("novo")) sb.append(novos++ > 0 ? "," : "").append(json(chamar(agente, "novoBilhete")));
            else if (passo.equals("pausa")) Thread.sleep(3200);
            else if (passo.equals("trocar")) definir(agente, "segredo", "ff" + campo(agente, "segredo").substring(2));
        }
        sb.append("]");
        Object pasta = chamar(carregar("QuorvelPasta"), "jogo");
        sb.append(",\"pasta_do_jogo\":").append(json(pasta == null ? null : pasta.toString()));
        sb.append(",\"ambiente_bilhete\":").append(json(System.getenv("QUORVEL_BILHETE")));
        sb.append(",\"ambiente_segredo\":").append(json(System.getenv("QUORVEL_SEGREDO")));
        sb.append("}\n");
        try (Writer w = new OutputStreamWriter(new FileOutputStream(destino), StandardCharsets.UTF_8)) {
            w.write(sb.toString());
        }
        System.out.println("jogo-falso: registro em " + destino.getAbsolutePath());
        String liberar = System.getenv("QUORVEL_JOGO_FALSO_LIBERAR");
        if (liberar != null && !liberar.isEmpty()) {
            File sinal = new File(liberar);
            for (long fim = System.nanoTime() + 120_000_000_000L; !sinal.exists() && System.nanoTime() < fim;) {
                Thread.sleep(20);
            }
        }
        if (System.getenv("QUORVEL_JOGO_FALSO_ESPERAR") != null) {
            while (true) Thread.sleep(60_000);
        }
        String codigo = System.getenv("QUORVEL_JOGO_FALSO_CODIGO");
        System.exit(codigo != null && !codigo.isEmpty() ? Integer.parseInt(codigo.trim()) : 0);
    }

    private static Class<?> carregar(String nome) {
        try {
            return Class.forName(nome, true, ClassLoader.getSystemClassLoader());
        } catch (Throwable t) {
            return null;
        }
    }

    private static String chamar(Class<?> c, String metodo) {
        try {
            Method m = c.getMethod(metodo);
            Object r = m.invoke(null);
            return r == null ? null : r.toString();
        } catch (Throwable t) {
            return null;
        }
    }

    private static String campo(Class<?> c, String nome) {
        try {
            Field f = c.getDeclaredField(nome);
            f.setAccessible(true);
            return (String) f.get(null);
        } catch (Throwable t) {
            return null;
        }
    }

    private static void definir(Class<?> c, String nome, String valor) {
        try {
            Field f = c.getDeclaredField(nome);
            f.setAccessible(true);
            f.set(null, valor);
        } catch (Throwable t) {
            // the record shows what the agent did
        }
    }

    private static String json(String s) {
        if (s == null) return "null";
        StringBuilder sb = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            if (c == '"' || c == '\\') sb.append('\\').append(c);
            else if (c < 0x20) sb.append(String.format("\\u%04x", (int) c));
            else sb.append(c);
        }
        return sb.append('"').toString();
    }
}
