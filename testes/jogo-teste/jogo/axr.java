public class axr extends awx {
    public void b(int i) {
        teste.Registro.jogo("axr.fundo");
    }
}
