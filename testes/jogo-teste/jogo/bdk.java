/** The network handler: custom payloads in, the send queue out. */
public class bdk {
    public java.util.List<Object> c = new java.util.ArrayList<Object>();

    public void a(dk pacote) {
        teste.Registro.jogo("bdk.pacote");
    }

    public synchronized void c(ei pacote) {
        Instrumentos.enviados(this).add(pacote);
    }
}
