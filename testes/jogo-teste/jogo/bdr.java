public class bdr {
    public void a(sq atacante, mp alvo) {
        teste.Registro.jogo("bdr.ataque");
    }
}
