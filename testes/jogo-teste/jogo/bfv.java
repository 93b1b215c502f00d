import java.net.HttpURLConnection;

/** The image download thread; its connection is handed in by the test. */
public class bfv extends Thread {
    public String a = "http://127.0.0.1/capa.png";
    public HttpURLConnection conexao;

    public void run() {
        try {
            conexao.connect();
            teste.Registro.jogo("bfv.codigo " + conexao.getResponseCode());
        } catch (Exception e) {
            e.printStackTrace();
        }
    }
}
