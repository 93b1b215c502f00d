public class bbz extends bcd {
    public void c(float escala) {
        teste.Registro.jogo("bbz.c " + escala);
    }
}
