import java.io.IOException;
import java.net.HttpURLConnection;
import java.net.URL;

/** A download that never leaves the process: answers 200, or fails when asked to. */
public class ConexaoFalsa extends HttpURLConnection {
    private final boolean falhar;

    public ConexaoFalsa(boolean falhar) throws IOException {
        super(new URL("http://127.0.0.1/"));
        this.falhar = falhar;
    }

    @Override
    public void connect() {
        teste.Registro.jogo("conexao.connect");
    }

    @Override
    public int getResponseCode() throws IOException {
        if (falhar) throw new IOException("falha de teste");
        return 200;
    }

    @Override
    public void disconnect() {
    }

    @Override
    public boolean usingProxy() {
        return false;
    }
}
