public class aww extends awx {
    public Minecraft d;

    public aww() {
    }

    public void a(are objetivo, int altura, int largura, awv fonte) {
        String s = new StringBuilder().append("Pontos: ").append(altura).toString();
        fonte.b(s, 1, 2, 0);
    }

    public void a(float parcial, boolean tela, int mx, int my) {
        awv fonte = d.q;
        int largura = Instrumentos.escalado(d.c, d.d, true);
        int altura = Instrumentos.escalado(d.c, d.d, false);
        d.u.c();
        d.p.b("/gui/gui.png");
        b(0, 0, 0, 0, 182, 22);
        d.p.b("/gui/icons.png");
        b(largura / 2 - 7, altura / 2 - 7, 0, 0, 16, 16);
        b(1, 1, 0, 0, 9, 9);
        d.p.b("/gui/icons.png");
        b(2, 2, 0, 0, 9, 9);
        d.u.c();
    }
}
