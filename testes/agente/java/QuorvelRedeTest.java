import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.net.SocketException;
import org.junit.Test;

/** TCP no-delay behind the game's setTrafficClass, on real loopback sockets. */
public class QuorvelRedeTest {
    @Test
    public void ligaSemAtrasoDepoisDaChamadaDoJogo() throws Exception {
        try (ServerSocket servidor = new ServerSocket(0, 1, InetAddress.getLoopbackAddress());
                Socket s = new Socket(InetAddress.getLoopbackAddress(), servidor.getLocalPort())) {
            assertFalse(s.getTcpNoDelay());
            QuorvelRede.trafego(s, 0x10);
            assertTrue(s.getTcpNoDelay());
        }
    }

    @Test
    public void falhaDaChamadaDoJogoChegaAQuemChamouSemSemAtraso() throws Exception {
        final SocketException erro = new SocketException("recusado");
        final boolean[] semAtraso = {false};
        Socket s = new Socket() {
            @Override
            public void setTrafficClass(int tc) throws SocketException {
                throw erro;
            }

            @Override
            public void setTcpNoDelay(boolean on) {
                semAtraso[0] = on;
            }
        };
        try {
            QuorvelRede.trafego(s, 8);
            fail("engoliu a falha");
        } catch (SocketException e) {
            assertSame(erro, e);
        }
        assertFalse(semAtraso[0]);
    }

    @Test
    public void parGuardadoMesmoQuandoAChamadaDoJogoFalha() throws Exception {
        try (ServerSocket servidor = new ServerSocket(0, 1, InetAddress.getLoopbackAddress()); Socket s = new Socket() {
            @Override
            public void setTrafficClass(int tc) throws SocketException {
                throw new SocketException("recusado");
            }
        }) {
            s.connect(servidor.getLocalSocketAddress());
            try {
                QuorvelRede.trafego(s, 24);
                fail("engoliu a falha");
            } catch (SocketException esperado) {
                // the game catches it and goes on with this connection
            }
            assertEquals(servidor.getLocalSocketAddress(), QuorvelRede.parAtual());
        }
    }

    @Test
    public void falhaDoSemAtrasoEIgnorada() throws Exception {
        final int[] trafego = {-1};
        Socket s = new Socket() {
            @Override
            public void setTrafficClass(int tc) {
                trafego[0] = tc;
            }

            @Override
            public void setTcpNoDelay(boolean on) throws SocketException {
                throw new SocketException("fechado");
            }
        };
        QuorvelRede.trafego(s, 24);
        assertEquals(24, trafego[0]);
    }
}
