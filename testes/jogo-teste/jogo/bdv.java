public class bdv extends bfj {
    public bdk a = new bdk();

    public void d(String mensagem) {
        teste.Registro.jogo("chat " + mensagem);
    }
}
