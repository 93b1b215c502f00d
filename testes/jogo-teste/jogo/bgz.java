public class bgz {
    public avy opcoes = new avy();
    public String textura = "/mob/char.png";

    public boolean a(String endereco, String padrao) {
        teste.Registro.jogo("bgz.a " + endereco);
        return true;
    }

    public void b(mp e, double x, double y, double z, float g, float p) {
        if (opcoes.j) teste.Registro.jogo("bgz.sombra");
    }
}
