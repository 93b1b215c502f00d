/** The connecting screen: it only records where it would connect. */
public class bdn extends axr {
    public bdn(axr anterior, Minecraft jogo, String host, int porta) {
        teste.Registro.jogo("conectar " + host + " " + porta);
    }
}
