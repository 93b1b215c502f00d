public class awy extends axr {
    public awy(axr anterior, Minecraft jogo, String host, int porta) {
        teste.Registro.jogo("conectar " + host + " " + porta);
    }
}
