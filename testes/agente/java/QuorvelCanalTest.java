import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.lang.reflect.Field;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import net.minecraft.client.Minecraft;
import net.quorvel.cliente.Agente;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** The channel driven by the scripted server's bytes through the test game's packets and handler. */
public class QuorvelCanalTest {
    private final List<Long> esperas = new CopyOnWriteArrayList<Long>();
    private ServidorDeTeste.Par par;

    @Before
    public void conectar() throws Exception {
        par = new ServidorDeTeste.Par();
    }

    @After
    public void zerar() throws Exception {
        par.close();
        QuorvelTela.limpar();
        QuorvelHolo.zerar();
        campo("bilhete").set(null, null);
        campo("segredo").set(null, null);
    }

    private static Field campo(String nome) throws Exception {
        Field f = Agente.class.getDeclaredField(nome);
        f.setAccessible(true);
        return f;
    }

    private static ServidorDeTeste holograma(int id, int n, int linhas) {
        ServidorDeTeste m = ServidorDeTeste.tipo(48).i32(id).f64(1.5).f64(64).f64(-2).i16(n);
        for (int i = 0; i < linhas; i++) m.utf("linha " + i);
        return m;
    }

    // The agent's messages on the handler, waited for at most 10 s.
    private static List<dk> esperarEnviados(bdk rede, int n) throws InterruptedException {
        long fim = System.nanoTime() + 10_000_000_000L;
        List<dk> l;
        while ((l = ServidorDeTeste.enviados(rede)).size() < n && System.nanoTime() < fim) Thread.sleep(5);
        return l;
    }

    private static String[] mensagem1(dk p) {
        assertEquals(QuorvelCanal.CANAL, p.a);
        ServidorDeTeste.Leitor l = new ServidorDeTeste.Leitor(p.c);
        assertEquals(1, l.u8());
        String[] r = {l.utf(), l.utf()};
        assertTrue(l.fim());
        return r;
    }

    @Test
    public void soOCanalExatoEhDoAgente() {
        byte[] dados = ServidorDeTeste.tipo(50).bytes();
        String[] outros = {"MC|Brand", "quorvel|krn", "QUORVEL|KRN ", "QUORVEL", "", null};
        for (String canal : outros) {
            dk p = new dk(canal, dados);
            assertFalse(canal, QuorvelCanal.receber(p));
            assertArrayEquals(dados, p.c);
        }
        assertFalse(QuorvelCanal.receber(null));
        assertTrue(QuorvelCanal.receber(new dk(QuorvelCanal.CANAL, null)));
        assertTrue(QuorvelCanal.receber(new dk(QuorvelCanal.CANAL, new byte[0])));
        assertTrue(ServidorDeTeste.tipo(200).enviar());
    }

    @Test
    public void tamanhoDoPacoteEHologramaDeVinteLinhas() {
        assertTrue(holograma(7, 1, 1).enviar());
        byte[] enchimento = new byte[32768 - 1];
        // One byte over the limit: consumed, not processed.
        assertTrue(ServidorDeTeste.tipo(50).cru(enchimento).u8(0).enviar());
        assertEquals(1, QuorvelHolo.holos.size());
        // At the limit: processed (the padding after the message is ignored).
        assertTrue(ServidorDeTeste.tipo(50).cru(enchimento).enviar());
        assertEquals(0, QuorvelHolo.holos.size());

        assertTrue(holograma(9, 20, 20).enviar());
        String[] linhas = QuorvelHolo.holos.get(9).linhas;
        assertEquals(16, linhas.length);
        assertEquals("linha 15", linhas[15]);
        assertTrue(holograma(10, -3, 0).enviar());
        assertEquals(0, QuorvelHolo.holos.get(10).linhas.length);
    }

    @Test
    public void malformadoEhConsumidoComUmaLinha() {
        PrintStream antes = System.err;
        ByteArrayOutputStream erro = new ByteArrayOutputStream();
        System.setErr(new PrintStream(erro, true));
        try {
            // Bans taken, then the message ends inside its second field.
            assertTrue(ServidorDeTeste.tipo(17).i32(1 << 5).enviar());
            assertTrue(holograma(3, 2, 1).enviar());
            assertTrue(ServidorDeTeste.tipo(64).utf("a").u8(1).enviar());
        } finally {
            System.setErr(antes);
        }
        assertFalse(QuorvelConfig.ligado("ping"));
        assertTrue(QuorvelHolo.holos.isEmpty());
        assertTrue(QuorvelTela.elementos.isEmpty());
        String[] linhas = erro.toString().split("\n");
        assertEquals(2, linhas.length);
        assertTrue(linhas[0],
                linhas[0].startsWith("[QuorvelCliente] pacote QUORVEL|KRN malformado: java.io.EOFException"));
    }

    @Test
    public void efeitosDasMensagensDeTela() {
        assertTrue(ServidorDeTeste.tipo(19).utf(" FPS, ,keystrokes").enviar());
        assertFalse(QuorvelConfig.ligado("fps"));
        assertFalse(QuorvelConfig.ligado("keystrokes"));
        assertTrue(ServidorDeTeste.tipo(64).utf("placar").u8(-3).i16(2).utf("Ol\u00e1 \u20ac").enviar());
        assertEquals(1, QuorvelTela.elementos.get("placar").canto);
        assertEquals("Ol\u00e1 \u20ac", QuorvelTela.elementos.get("placar").texto);
        assertTrue(ServidorDeTeste.tipo(65).utf("placar").enviar());
        assertTrue(QuorvelTela.elementos.isEmpty());
        assertTrue(holograma(4, 1, 1).enviar());
        assertTrue(ServidorDeTeste.tipo(49).i32(4).enviar());
        assertTrue(QuorvelHolo.holos.isEmpty());
        QuorvelTela.relogio = 1000;
        try {
            assertTrue(ServidorDeTeste.tipo(32).utf("T").utf("s").i32(-5).i32(Integer.MAX_VALUE).i32(1).enviar());
            assertEquals(0, QuorvelTela.tEntra);
            // Huge tick counts stay positive in 64 bits.
            assertEquals(Integer.MAX_VALUE * 50L, QuorvelTela.tFica);
            assertTrue(ServidorDeTeste.tipo(33).utf("barra").i32(Integer.MAX_VALUE).enviar());
            assertTrue(QuorvelTela.barraAte > 1000);
            assertTrue(ServidorDeTeste.tipo(34).i16(1).utf("t").utf("x").i32(0).enviar());
            assertEquals(1000, QuorvelTela.avisos.get(0).duracao);
        } finally {
            QuorvelTela.relogio = 0;
        }
    }

    @Test
    public void desafioEhConsumidoSemRespostaEAvisadoUmaVez() {
        Minecraft mc = ServidorDeTeste.conectado();
        QuorvelCanal.dormir = esperas::add;
        QuorvelCanal.tick(mc);
        PrintStream antes = System.out;
        ByteArrayOutputStream saida = new ByteArrayOutputStream();
        System.setOut(new PrintStream(saida, true));
        try {
            assertTrue(ServidorDeTeste.tipo(16).cru(new byte[] {1, 2, 3}).enviar());
            assertTrue(ServidorDeTeste.tipo(16).enviar());
        } finally {
            System.setOut(antes);
        }
        assertEquals("[QuorvelCliente] desafio de integridade ignorado\n", saida.toString());
        for (dk p : ServidorDeTeste.enviados(mc.g.a)) assertTrue(p.c.length == 0 || p.c[0] != 2);
    }

    @Test
    public void reconectarLimpaEEnviaDeNovo() throws Exception {
        Minecraft mc = ServidorDeTeste.conectado();
        QuorvelCanal.dormir = esperas::add;
        QuorvelCanal.tick(mc);
        bdk primeira = mc.g.a;
        List<dk> l = esperarEnviados(primeira, 2);
        assertEquals("REGISTER", l.get(0).a);
        assertArrayEquals("QUORVEL|KRN".getBytes(StandardCharsets.UTF_8), l.get(0).c);
        // No ticket from either source: the empty text after one wait of 3.5 s.
        assertArrayEquals(new String[] {"", "quorvelcliente-0.20.1"}, mensagem1(l.get(1)));
        assertEquals(Collections.singletonList(3500L), esperas);

        holograma(1, 1, 1).enviar();
        ServidorDeTeste.tipo(64).utf("x").u8(0).i16(0).utf("y").enviar();
        ServidorDeTeste.tipo(17).i32(-1).enviar();
        QuorvelCanal.tick(mc);
        assertEquals(2, ServidorDeTeste.enviados(primeira).size());
        assertFalse(QuorvelConfig.ligado("ping"));

        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        assertTrue(QuorvelHolo.holos.isEmpty());
        assertTrue(QuorvelTela.elementos.isEmpty());
        assertTrue(QuorvelConfig.ligado("ping"));
        l = esperarEnviados(mc.g.a, 2);
        assertEquals("REGISTER", l.get(0).a);
        assertEquals("", mensagem1(l.get(1))[0]);
        assertEquals(2, ServidorDeTeste.enviados(primeira).size());

        // Without a player the connection is forgotten; the same handler again is a new connection.
        bdk rede = mc.g.a;
        bdv jogador = mc.g;
        mc.g = null;
        QuorvelCanal.tick(mc);
        mc.g = jogador;
        QuorvelCanal.tick(mc);
        assertEquals(4, esperarEnviados(rede, 4).size());
    }

    @Test
    public void oBilheteSoVaiAoServidorDaRede() throws Exception {
        {
            String[][] casos = {
                    // settings' server, ticket expected
                    {"localhost:" + par.porta(), "bilhete-1"}, {"LOCALHOST:" + par.porta(), "bilhete-1"},
                    {"localhost:" + (par.porta() + 1), ""}, {"127.0.0.2:" + par.porta(), ""},
                    {"", ""}, // the build's default server
            };
            for (String[] c : casos) {
                QuorvelCanal.zerar();
                esperas.clear();
                campo("bilhete").set(null, "bilhete-1");
                campo("segredo").set(null, "segredo");
                QuorvelConfig.servidor = c[0];
                QuorvelCanal.dormir = esperas::add;
                Minecraft mc = ServidorDeTeste.conectado();
                QuorvelCanal.tick(mc);
                List<dk> l = esperarEnviados(mc.g.a, 2);
                assertEquals(c[0], c[1], mensagem1(l.get(1))[0]);
                assertEquals(c[0], !c[1].isEmpty(), QuorvelCanal.nossoServidor());
                // Another server fetches nothing: the start-up ticket is still there.
                if (c[1].isEmpty()) assertEquals(c[0], "bilhete-1", Agente.pegarBilhete());
                else assertNull(c[0], Agente.pegarBilhete());
                assertTrue(c[0], esperas.isEmpty());
            }
        }
    }

    @Test
    public void bilheteSoNaConexaoConferida() throws Exception {
        // The connection flips between two handlers while the ticket thread checks and sends:
        // the ticket may go to the handler it checked (the first), never to the other.
        Minecraft mc = ServidorDeTeste.conectado();
        java.util.concurrent.atomic.AtomicInteger trocas = new java.util.concurrent.atomic.AtomicInteger();
        int noConferido = 0;
        for (int tentativa = 0; tentativa < 300; tentativa++) {
            bdk conferido = new bdk(), outro = new bdk();
            mc.g.a = conferido;
            java.util.concurrent.CountDownLatch acordou = new java.util.concurrent.CountDownLatch(1);
            final Thread[] bilhete = new Thread[1];
            final int antes = trocas.get();
            QuorvelCanal.zerar();
            // The thread goes on to its check only once the flipping runs.
            QuorvelCanal.dormir = ms -> {
                bilhete[0] = Thread.currentThread();
                acordou.countDown();
                long ate = System.nanoTime() + 10_000_000_000L;
                while (trocas.get() < antes + 1000 && System.nanoTime() < ate) Thread.onSpinWait();
            };
            QuorvelCanal.tick(mc);
            assertTrue(acordou.await(10, java.util.concurrent.TimeUnit.SECONDS));
            long fim = System.nanoTime() + 10_000_000_000L;
            while (bilhete[0].isAlive() && System.nanoTime() < fim) {
                mc.g.a = outro;
                trocas.incrementAndGet();
                mc.g.a = conferido;
                trocas.incrementAndGet();
            }
            assertFalse(bilhete[0].isAlive());
            assertTrue("tentativa " + tentativa, ServidorDeTeste.enviados(outro).isEmpty());
            if (ServidorDeTeste.enviados(conferido).size() > 1) noConferido++;
        }
        assertTrue(noConferido > 0);
    }

    @Test
    public void bilheteNaoVaiQuandoAConexaoMudou() throws Exception {
        Minecraft mc = ServidorDeTeste.conectado();
        bdk primeira = mc.g.a;
        final List<Thread> parado = new ArrayList<Thread>();
        final Object trava = new Object();
        QuorvelCanal.dormir = ms -> {synchronized (trava){parado.add(Thread.currentThread());
        trava.notifyAll();
        try {
            trava.wait(10_000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
};
QuorvelCanal.tick(mc);
synchronized (trava) {
    long fim = System.currentTimeMillis() + 10_000;
    while (parado.isEmpty() && System.currentTimeMillis() < fim) trava.wait(100);
    mc.g.a = new bdk();
    trava.notifyAll();
}
parado.get(0).join(10_000);
assertFalse(parado.get(0).isAlive());
assertEquals("QuorvelCliente-bilhete", parado.get(0).getName());
assertTrue(parado.get(0).isDaemon());
// Only the registration went out on the old connection.
assertEquals(1, ServidorDeTeste.enviados(primeira).size());
}
}
