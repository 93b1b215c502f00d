/** The game's title screen; its actions open the game's own screens. */
public class bkf extends axr {
    public void a(awg botao) {
        teste.Registro.jogo("titulo " + botao.f);
    }
}
