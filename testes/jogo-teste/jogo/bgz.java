public class bgz {
    public boolean a(String endereco, String padrao) {
        teste.Registro.jogo("bgz.a " + endereco);
        return true;
    }

    public void b(mp e, double x, double y, double z, float g, float p) {
        if (Instrumentos.opcoes(this).j) teste.Registro.jogo("bgz.sombra");
    }
}
