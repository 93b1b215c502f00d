/** The texture manager: downloads, binds, the animation tick. */
public class bge {
    public int a(java.awt.image.BufferedImage imagem) {
        return Pintor.atual.textura(imagem);
    }

    public void c(int textura) {
        Pintor.atual.ligar(textura);
    }

    public int a(String endereco, String padrao) {
        return 7;
    }

    public void b(String textura) {
    }

    public void b() {
        teste.Registro.jogo("bge.b");
    }
}
