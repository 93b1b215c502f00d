/** The biped model with the game's own boxes (head, hat, body, arms, legs, ears, cape). */
public class bbz extends bcd {
    public bdi c, d, e, f, g, h, i, j, k;

    public bbz() {
        this(0.0F, 0.0F, 64, 32);
    }

    public bbz(float tamanho, float deslocamento, int largura, int altura) {
        t = largura;
        u = altura;
        k = parte(0, 0, -5, 0, -1, 10, 16, 1, tamanho, 0, 0, 0);
        j = parte(24, 0, -3, -6, -1, 6, 6, 1, tamanho, 0, 0, 0);
        c = parte(0, 0, -4, -8, -4, 8, 8, 8, tamanho, 0, deslocamento, 0);
        d = parte(32, 0, -4, -8, -4, 8, 8, 8, tamanho + 0.5F, 0, deslocamento, 0);
        e = parte(16, 16, -4, 0, -2, 8, 12, 4, tamanho, 0, deslocamento, 0);
        f = parte(40, 16, -3, -2, -2, 4, 12, 4, tamanho, -5, 2 + deslocamento, 0);
        g = parte(40, 16, -1, -2, -2, 4, 12, 4, tamanho, 5, 2 + deslocamento, 0);
        h = parte(0, 16, -2, 0, -2, 4, 12, 4, tamanho, -1.9F, 12 + deslocamento, 0);
        i = parte(0, 16, -2, 0, -2, 4, 12, 4, tamanho, 1.9F, 12 + deslocamento, 0);
    }

    private bdi parte(int tu, int tv, float x, float y, float z, int w, int hh, int dd, float inflar, float px, float py,
            float pz) {
        bdi p = new bdi(this, tu, tv);
        p.a(x, y, z, w, hh, dd, inflar);
        p.a(px, py, pz);
        return p;
    }

    public void c(float escala) {
        teste.Registro.jogo("bbz.c " + escala);
    }
}
