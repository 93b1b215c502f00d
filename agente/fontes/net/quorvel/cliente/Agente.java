package net.quorvel.cliente;

import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.instrument.ClassFileTransformer;
import java.lang.instrument.Instrumentation;
import java.lang.reflect.Field;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.security.ProtectionDomain;
import java.util.Iterator;
import java.util.Map;

/** Entry point of the in-game agent: takes what the launcher hands over and registers the transformer. */
public final class Agente {
    /** The launcher's local endpoint. */
    public static final int PORTA_LAUNCHER = 47820;

    /** Ticket handed over at start; null once taken. */
    private static volatile String bilhete;
    /** Launch secret; null or empty when none was handed over. */
    private static volatile String segredo;

    private static final int LIMITE_ENTRADA_MS = 3000;
    private static final int LIMITE_RESPOSTA = 16384;

    private Agente() {
    }

    public static void premain(String argumentos, Instrumentation instrumentacao) {
        String[] v = EntradaDoLauncher.ler(System.in, LIMITE_ENTRADA_MS);
        // An empty ticket line means the launcher had no ticket to give.
        bilhete = vazioEhNulo(v[0] != null ? v[0] : System.getenv("QUORVEL_BILHETE"));
        segredo = v[1] != null ? v[1] : System.getenv("QUORVEL_SEGREDO");
        apagarVariavel("QUORVEL_BILHETE");
        apagarVariavel("QUORVEL_SEGREDO");
        instrumentacao.addTransformer(new Transformador());
    }

    /** The start-up ticket, handed to the first caller only. */
    public static synchronized String pegarBilhete() {
        String b = bilhete;
        bilhete = null;
        return b;
    }

    /** A fresh ticket from the launcher's local endpoint, or null. */
    public static String novoBilhete() {
        String s = segredo;
        if (s == null || s.isEmpty()) return null;
        Socket socket = new Socket();
        try {
            socket.connect(new InetSocketAddress("127.0.0.1", porta()), 2000);
            socket.setSoTimeout(8000);
            OutputStream saida = socket.getOutputStream();
            saida.write(("POST /bilhete HTTP/1.0\r\nHost: 127.0.0.1\r\nX-Quorvel-Segredo: " + s
                    + "\r\nContent-Length: 0\r\n\r\n").getBytes("US-ASCII"));
            saida.flush();
            return bilheteDaResposta(new String(lerResposta(socket.getInputStream()), "UTF-8"));
        } catch (Exception e) {
            return null;
        } finally {
            try {
                socket.close();
            } catch (Exception e) {
                // nothing to do
            }
        }
    }

    // Tests point the agent at their own endpoint; the launcher never sets this.
    private static int porta() {
        return Integer.getInteger("quorvel.porta", PORTA_LAUNCHER);
    }

    private static byte[] lerResposta(InputStream entrada) throws java.io.IOException {
        ByteArrayOutputStream lido = new ByteArrayOutputStream();
        byte[] pedaco = new byte[2048];
        // The size is checked before reading, so a peer that keeps the connection open after
        // the limit does not hold us until the read time-out.
        while (lido.size() < LIMITE_RESPOSTA) {
            int n = entrada.read(pedaco);
            if (n <= 0) break;
            lido.write(pedaco, 0, n);
        }
        return lido.toByteArray();
    }

    static String bilheteDaResposta(String resposta) {
        if (!resposta.startsWith("HTTP/1.1 200") && !resposta.startsWith("HTTP/1.0 200")) return null;
        int i = resposta.indexOf("\"bilhete\"");
        if (i < 0) return null;
        i += 9;
        while (i < resposta.length() && (resposta.charAt(i) == ' ' || resposta.charAt(i) == ':')) i++;
        if (i >= resposta.length() || resposta.charAt(i) != '"') return null;
        int fim = resposta.indexOf('"', i + 1);
        if (fim < 0) return null;
        return vazioEhNulo(resposta.substring(i + 1, fim));
    }

    private static String vazioEhNulo(String s) {
        return s == null || s.isEmpty() ? null : s;
    }

    /** Removes a variable from the JVM's copy of the environment, so later code cannot read it. */
    static void apagarVariavel(String nome) {
        try {
            Class<?> ambiente = Class.forName("java.lang.ProcessEnvironment");
            String[] campos = {"theEnvironment", "theUnmodifiableEnvironment", "theCaseInsensitiveEnvironment"};
            for (String campo : campos) {
                Object mapa;
                try {
                    Field f = ambiente.getDeclaredField(campo);
                    f.setAccessible(true);
                    mapa = f.get(null);
                    if (mapa == null) continue;
                    if (campo.equals("theUnmodifiableEnvironment")) {
                        Field m = mapa.getClass().getDeclaredField("m");
                        m.setAccessible(true);
                        mapa = m.get(mapa);
                    }
                } catch (NoSuchFieldException e) {
                    continue;
                }
                for (Iterator<?> it = ((Map<?, ?>) mapa).keySet().iterator(); it.hasNext(); ) {
                    if (String.valueOf(it.next()).equalsIgnoreCase(nome)) it.remove();
                }
            }
        } catch (Throwable t) {
            // the start must go on whatever the environment does
        }
    }

    /** Rewrites the game's classes as they load; nothing yet. */
    static final class Transformador implements ClassFileTransformer {
        @Override
        public byte[] transform(ClassLoader carregador, String nome, Class<?> redefinida, ProtectionDomain dominio,
                byte[] bytes) {
            return null;
        }
    }
}
