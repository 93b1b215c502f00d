public class bdk {
    public void a(dk pacote) {
        teste.Registro.jogo("bdk.pacote");
    }
}
