import java.net.HttpURLConnection;

/** The image download thread; its connection is handed in by the test. */
public class bfv extends Thread {
    public String a = "http://127.0.0.1/capa.png";

    public void run() {
        try {
            HttpURLConnection conexao = Instrumentos.de(this).conexao;
            conexao.connect();
            teste.Registro.jogo("bfv.codigo " + conexao.getResponseCode());
        } catch (Exception e) {
            e.printStackTrace();
        }
    }
}
