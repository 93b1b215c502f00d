public class ayb extends axr {
    public ayb(axr anterior, avy opcoes) {
        teste.Registro.jogo("opcoes de video");
    }
}
