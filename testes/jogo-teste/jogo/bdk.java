import java.util.ArrayList;
import java.util.List;

/** The network handler: custom payloads in, the send queue out. */
public class bdk {
    public final List<ei> enviados = new ArrayList<ei>();
    public java.util.List<Object> c = new java.util.ArrayList<Object>();

    public void a(dk pacote) {
        teste.Registro.jogo("bdk.pacote");
    }

    public synchronized void c(ei pacote) {
        enviados.add(pacote);
    }
}
