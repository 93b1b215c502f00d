import java.net.HttpURLConnection;

/** The image download thread; its connection is handed in by the test. */
public class bfv extends Thread {
    public String a = "http://127.0.0.1/capa.png";
    public HttpURLConnection c;

    public void run() {
        try {
            c.connect();
            teste.Registro.jogo("bfv.codigo " + c.getResponseCode());
        } catch (Exception e) {
            e.printStackTrace();
        }
    }
}
