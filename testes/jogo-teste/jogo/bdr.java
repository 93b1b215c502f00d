public class bdr {
    public boolean b() {
        return Instrumentos.de(this).sobrevivencia;
    }

    public void a(sq atacante, mp alvo) {
        teste.Registro.jogo("bdr.ataque");
    }
}
