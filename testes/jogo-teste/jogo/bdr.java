public class bdr {
    public boolean sobrevivencia = true;

    public boolean b() {
        return sobrevivencia;
    }

    public void a(sq atacante, mp alvo) {
        teste.Registro.jogo("bdr.ataque");
    }
}
