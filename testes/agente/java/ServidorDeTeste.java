import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.Minecraft;

/**
 * The server's side of the agent channel, written byte by byte from the wire format (big-endian
 * numbers, modified UTF-8 with a u16 length), independent of the agent's own coder: builds the
 * server's messages as custom payload packets of the test game and reads what the agent queued.
 */
final class ServidorDeTeste {
    static final String CANAL = "QUORVEL|KRN";
    private final ByteArrayOutputStream b = new ByteArrayOutputStream();

    private ServidorDeTeste() {
    }

    static ServidorDeTeste tipo(int t) {
        return new ServidorDeTeste().u8(t);
    }

    ServidorDeTeste u8(int v) {
        b.write(v & 0xFF);
        return this;
    }

    ServidorDeTeste i16(int v) {
        return u8(v >> 8).u8(v);
    }

    ServidorDeTeste i32(int v) {
        return i16(v >> 16).i16(v);
    }

    ServidorDeTeste f64(double v) {
        long l = Double.doubleToLongBits(v);
        return i32((int) (l >> 32)).i32((int) l);
    }

    ServidorDeTeste utf(String s) {
        ByteArrayOutputStream m = new ByteArrayOutputStream();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 1 && c <= 0x7F) {
                m.write(c);
            } else if (c <= 0x7FF) {
                m.write(0xC0 | c >> 6);
                m.write(0x80 | c & 0x3F);
            } else {
                m.write(0xE0 | c >> 12);
                m.write(0x80 | c >> 6 & 0x3F);
                m.write(0x80 | c & 0x3F);
            }
        }
        i16(m.size());
        byte[] d = m.toByteArray();
        b.write(d, 0, d.length);
        return this;
    }

    ServidorDeTeste cru(byte[] d) {
        b.write(d, 0, d.length);
        return this;
    }

    byte[] bytes() {
        return b.toByteArray();
    }

    dk pacote() {
        return new dk(CANAL, bytes());
    }

    /** Hands the message to the agent as the game would; the agent's answer. */
    boolean enviar() {
        return QuorvelCanal.receber(pacote());
    }

    /**
     * A loopback peer for the game's server connection, named as the network's server in the
     * settings: the connection counts as the network's own until a test changes the address.
     */
    static final class Par implements AutoCloseable {
        final java.net.ServerSocket servidor;
        final java.net.Socket socket;

        Par() throws java.io.IOException {
            servidor = new java.net.ServerSocket(0, 2, java.net.InetAddress.getLoopbackAddress());
            socket = new java.net.Socket(java.net.InetAddress.getLoopbackAddress(), servidor.getLocalPort());
            QuorvelRede.trafego(socket, 24);
            QuorvelConfig.servidor = "localhost:" + servidor.getLocalPort();
        }

        int porta() {
            return servidor.getLocalPort();
        }

        @Override
        public void close() throws java.io.IOException {
            socket.close();
            servidor.close();
            QuorvelCanal.zerar();
            QuorvelCanal.dormir = null;
            QuorvelConfig.zerar();
        }
    }

    /** A game connected to a server: a player with a network handler. */
    static Minecraft conectado() {
        Minecraft mc = new Minecraft();
        mc.g.a = new bdk();
        return mc;
    }

    /** A game whose connection the agent has set up (ticket thread without its wait), nothing recorded yet. */
    static Minecraft jaConectado() {
        return jaConectado(null);
    }

    static Minecraft jaConectado(String jogador) {
        QuorvelCanal.dormir = ms -> {};
        Minecraft mc = conectado();
        mc.g.bS = jogador;
        QuorvelCanal.tick(mc);
        teste.Registro.tirar();
        return mc;
    }

    /** The custom payloads the agent queued on the handler. */
    static List<dk> enviados(bdk rede) {
        List<dk> l = new ArrayList<dk>();
        synchronized (rede) {
            for (ei p : Instrumentos.enviados(rede)) l.add((dk) p);
        }
        return l;
    }

    /** Reads one of the agent's messages field by field. */
    static final class Leitor {
        private final byte[] d;
        private int i;

        Leitor(byte[] d) {
            this.d = d;
        }

        int u8() {
            return d[i++] & 0xFF;
        }

        int u16() {
            return u8() << 8 | u8();
        }

        String utf() {
            int fim = u16() + i;
            StringBuilder s = new StringBuilder();
            while (i < fim) {
                int c = u8();
                if (c < 0x80) s.append((char) c);
                else if (c < 0xE0) s.append((char) ((c & 0x1F) << 6 | u8() & 0x3F));
                else s.append((char) ((c & 0x0F) << 12 | (u8() & 0x3F) << 6 | u8() & 0x3F));
            }
            return s.toString();
        }

        byte[] bytes(int n) {
            byte[] r = java.util.Arrays.copyOfRange(d, i, i + n);
            i += n;
            return r;
        }

        boolean fim() {
            return i == d.length;
        }
    }
}
