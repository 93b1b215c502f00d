import java.net.Socket;
import java.net.SocketException;

/** TCP no-delay on the game's sockets, reached through every call of setTrafficClass. */
public final class QuorvelRede {
    private QuorvelRede() {
    }

    public static void trafego(Socket socket, int valor) throws SocketException {
        socket.setTrafficClass(valor);
        try {
            socket.setTcpNoDelay(true);
        } catch (SocketException e) {
            // the game's own call already went through; no-delay is only a bonus
        }
    }
}
