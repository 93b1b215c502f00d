public class bdk {
    public java.util.List<Object> c = new java.util.ArrayList<Object>();

    public void a(dk pacote) {
        teste.Registro.jogo("bdk.pacote");
    }
}
