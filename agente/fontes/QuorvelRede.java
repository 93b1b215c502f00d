import java.net.InetSocketAddress;
import java.net.Socket;
import java.net.SocketAddress;
import java.net.SocketException;

/** TCP no-delay on the game's sockets, reached through every call of setTrafficClass. */
public final class QuorvelRede {
    // The last connected socket the game tuned: the server connection's peer.
    private static volatile Socket ultimo;

    private QuorvelRede() {
    }

    public static void trafego(Socket socket, int valor) throws SocketException {
        // The server list's pings tune their sockets before connecting; only a connected one is a peer.
        // Recorded first: where the call throws, the game catches it and goes on with this connection.
        if (socket.isConnected()) ultimo = socket;
        socket.setTrafficClass(valor);
        try {
            socket.setTcpNoDelay(true);
        } catch (SocketException e) {
            // the game's own call already went through; no-delay is only a bonus
        }
    }

    /** The peer of the game's server connection while it is open, else null. */
    static InetSocketAddress parAtual() {
        Socket s = ultimo;
        if (s == null || s.isClosed()) return null;
        SocketAddress a = s.getRemoteSocketAddress();
        return a instanceof InetSocketAddress ? (InetSocketAddress) a : null;
    }

    /** Whether the peer is the host:port text (a missing or wrong port means 25565); no lookup. */
    static boolean eh(InetSocketAddress par, String endereco) {
        if (par == null || endereco == null) return false;
        String host = endereco.trim();
        int porta = 25565;
        int dois = host.lastIndexOf(':');
        if (dois >= 1) {
            try {
                porta = Integer.parseInt(host.substring(dois + 1).trim());
            } catch (NumberFormatException e) {
                porta = 25565;
            }
            host = host.substring(0, dois).trim();
        }
        return !host.isEmpty() && host.equalsIgnoreCase(par.getHostString()) && porta == par.getPort();
    }
}
