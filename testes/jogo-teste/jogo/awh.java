public class awh extends awx {
    public Minecraft a;
    public java.util.List<String> d = new java.util.ArrayList<String>();
    public boolean aberto;

    public boolean e() {
        return aberto;
    }

    public int f() {
        return 320;
    }

    public float h() {
        return 1.0F;
    }

    public int i() {
        return aberto ? 20 : 10;
    }

    public void a(int quadro) {
        a.q.a("linha", 2, 8, 16777215);
    }

    public void a(String texto, int id, int quadro, boolean atualizar) {
        teste.Registro.jogo("awh.mensagem " + texto);
    }
}
