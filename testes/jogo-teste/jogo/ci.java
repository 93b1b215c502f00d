import java.net.Socket;

/** The game's TCP connection: its constructor sets the socket's traffic class. */
public class ci {
    public ci(ku registro, Socket socket, String nome, ej rede) throws java.io.IOException {
        socket.setTrafficClass(16);
    }
}
