public class awh extends awx {
    public Minecraft a;

    public void a(int quadro) {
        a.q.a("linha", 2, 8, 16777215);
    }

    public void a(String texto, int id, int quadro, boolean atualizar) {
        teste.Registro.jogo("awh.mensagem " + texto);
    }
}
