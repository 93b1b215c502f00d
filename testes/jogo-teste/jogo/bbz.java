/** The biped model with the game's own boxes (head, hat, body, arms, legs, ears, cape). */
public class bbz extends bcd {
    public bdi c, d, e, f, g, h, i, j, k;

    public bbz() {
        this(0.0F, 0.0F, 64, 32);
    }

    public bbz(float tamanho, float deslocamento, int largura, int altura) {
        t = largura;
        u = altura;
        k = Instrumentos.parte(this, 0, 0, -5, 0, -1, 10, 16, 1, tamanho, 0, 0, 0);
        j = Instrumentos.parte(this, 24, 0, -3, -6, -1, 6, 6, 1, tamanho, 0, 0, 0);
        c = Instrumentos.parte(this, 0, 0, -4, -8, -4, 8, 8, 8, tamanho, 0, deslocamento, 0);
        d = Instrumentos.parte(this, 32, 0, -4, -8, -4, 8, 8, 8, tamanho + 0.5F, 0, deslocamento, 0);
        e = Instrumentos.parte(this, 16, 16, -4, 0, -2, 8, 12, 4, tamanho, 0, deslocamento, 0);
        f = Instrumentos.parte(this, 40, 16, -3, -2, -2, 4, 12, 4, tamanho, -5, 2 + deslocamento, 0);
        g = Instrumentos.parte(this, 40, 16, -1, -2, -2, 4, 12, 4, tamanho, 5, 2 + deslocamento, 0);
        h = Instrumentos.parte(this, 0, 16, -2, 0, -2, 4, 12, 4, tamanho, -1.9F, 12 + deslocamento, 0);
        i = Instrumentos.parte(this, 0, 16, -2, 0, -2, 4, 12, 4, tamanho, 1.9F, 12 + deslocamento, 0);
    }

    public void c(float escala) {
        teste.Registro.jogo("bbz.c " + escala);
    }
}
