public class bil {
    public void l() {
        teste.Registro.jogo("bil.l");
    }
}
