/** A class outside the hooked list that still calls setTrafficClass. */
public class Rede {
    public static void ligar(java.net.Socket socket) throws java.io.IOException {
        socket.setTrafficClass(8);
    }

    public static int outra() {
        return 1;
    }
}
