public class bil {
    public void l() {
        teste.Registro.jogo("bil.l");
    }
    public String h = "water";

    public String i() {
        return h;
    }
}
