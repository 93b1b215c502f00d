public class axl extends axr {
    public void A_() {
        teste.Registro.jogo("axl.botoes");
    }

    public void a(awg botao) {
        teste.Registro.jogo("axl.clique");
    }
}
