package net.quorvel.cliente;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.instrument.ClassFileTransformer;
import java.lang.instrument.Instrumentation;
import java.lang.reflect.Proxy;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.After;
import org.junit.Test;

public class AgenteTest {
    private final InputStream entradaOriginal = System.in;
    private final List<Object[]> registros = new ArrayList<>();

    @After
    public void restaurar() {
        System.setIn(entradaOriginal);
        System.clearProperty("quorvel.porta");
    }

    /** Runs premain with the given standard input; records what it asks of the instrumentation. */
    private void iniciar(String entrada) {
        System.setIn(new ByteArrayInputStream(entrada.getBytes(StandardCharsets.US_ASCII)));
        Instrumentation inst = (Instrumentation) Proxy.newProxyInstance(
                getClass().getClassLoader(), new Class<?>[] {Instrumentation.class}, (p, m, a) -> {
                    registros.add(new Object[] {m.getName(), a});
                    return null;
                });
        Agente.premain("ignorado", inst);
    }

    @Test
    public void premainGuardaOBilheteParaUmSoChamadorERegistraOTransformador() throws Exception {
        iniciar("B=bilhete\nS=segredo\n");
        assertEquals("bilhete", Agente.pegarBilhete());
        assertNull(Agente.pegarBilhete());
        assertEquals(1, registros.size());
        assertEquals("addTransformer", registros.get(0)[0]);
        Object[] args = (Object[]) registros.get(0)[1];
        assertEquals("no retransformation", 1, args.length);
        ClassFileTransformer t = (ClassFileTransformer) args[0];
        assertNull(t.transform(null, "bfq", null, null, new byte[] {1, 2, 3}));
    }

    @Test
    public void bilheteVazioEhNenhumBilhete() {
        iniciar("B=\nS=segredo\n");
        assertNull(Agente.pegarBilhete());
    }

    /** Answers one connection with a canned reply and keeps the request it read. */
    private static final class Servidor implements AutoCloseable {
        final ServerSocket socket;
        final Thread thread;
        volatile String pedido;

        Servidor(String resposta) throws Exception {
            socket = new ServerSocket(0, 50, InetAddress.getByName("127.0.0.1"));
            System.setProperty("quorvel.porta", Integer.toString(socket.getLocalPort()));
            thread = new Thread(() -> {
                try (Socket c = socket.accept()) {
                    InputStream in = c.getInputStream();
                    ByteArrayOutputStream lido = new ByteArrayOutputStream();
                    while (!lido.toString("US-ASCII").endsWith("\r\n\r\n")) {
                        int b = in.read();
                        if (b < 0) break;
                        lido.write(b);
                    }
                    pedido = lido.toString("US-ASCII");
                    OutputStream out = c.getOutputStream();
                    out.write(resposta.getBytes(StandardCharsets.UTF_8));
                    out.flush();
                } catch (Exception e) {
                    // the test sees pedido unset
                }
            });
            thread.start();
        }

        @Override
        public void close() throws IOException {
            socket.close();
            try {
                thread.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    private static String repetir(char c, int n) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < n; i++) sb.append(c);
        return sb.toString();
    }

    @Test
    public void novoBilheteLeARespostaDoLauncher() throws Exception {
        String cab = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
        String[][] casos = {
                // reply, expected ticket
                {cab + "{\"bilhete\":\"abc.def\"}", "abc.def"},
                {"HTTP/1.0 200 OK\r\n\r\n{\"bilhete\" : \"xyz\"}", "xyz"},
                {cab + "{\"bilhete\":\"\"}", null},
                {cab + "{\"bilhete\":\"sem fim}", null},
                {cab + "{\"bilhete\": 12}", null},
                {cab + "{\"outro\":\"abc\"}", null},
                {cab + "{\"bilhete\":\"\u00e7\\u00e7\"}", "\u00e7\\u00e7"},
                {"HTTP/1.1 403 Forbidden\r\n\r\n{\"bilhete\":\"abc\"}", null},
                {"HTTP/1.1 429 Too Many Requests\r\n\r\n{\"bilhete\":\"abc\"}", null},
                {"HTTP/1.1 502 Bad Gateway\r\n\r\n", null},
                {cab + repetir(' ', 17000) + "{\"bilhete\":\"longe\"}", null},
        };
        iniciar("B=inicial\nS=0123abcd\n");
        for (String[] c : casos) {
            try (Servidor s = new Servidor(c[0])) {
                assertEquals(c[0], c[1], Agente.novoBilhete());
                s.thread.join();
                assertEquals("POST /bilhete HTTP/1.0\r\nHost: 127.0.0.1\r\nX-Quorvel-Segredo: 0123abcd\r\n"
                                + "Content-Length: 0\r\n\r\n",
                        s.pedido);
            }
        }
    }

    @Test
    public void novoBilheteSemLauncherOuvindoDaNulo() throws Exception {
        iniciar("S=0123abcd\n");
        int porta;
        try (ServerSocket livre = new ServerSocket(0, 1, InetAddress.getByName("127.0.0.1"))) {
            porta = livre.getLocalPort();
        }
        System.setProperty("quorvel.porta", Integer.toString(porta));
        assertNull(Agente.novoBilhete());
    }

    @Test
    public void semSegredoNaoHaConexao() throws Exception {
        for (String entrada : new String[] {"B=bilhete\nS=\n", "B=bilhete\n"}) {
            iniciar(entrada);
            try (ServerSocket s = new ServerSocket(0, 50, InetAddress.getByName("127.0.0.1"))) {
                System.setProperty("quorvel.porta", Integer.toString(s.getLocalPort()));
                assertNull(Agente.novoBilhete());
                // The first connection the server sees must be ours, made after the call.
                try (Socket nosso = new Socket("127.0.0.1", s.getLocalPort()); Socket aceito = s.accept()) {
                    assertEquals(entrada, nosso.getLocalPort(), aceito.getPort());
                }
            }
        }
    }
}
