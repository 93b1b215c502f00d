public class bil {
    public void l() {
        teste.Registro.jogo("bil.l");
    }
    public String nome = "water";

    public String i() {
        return nome;
    }
}
