public class ayl extends axr {
    public void a(java.util.List<?> linhas, int x, int y) {
        if (linhas.isEmpty()) return;
        teste.Registro.jogo("ayl.dica");
        dica(linhas, x, y);
    }

    /** Draws the tooltip where the game puts it: right of and above the pointer, kept on screen. */
    private void dica(java.util.List<?> linhas, int x, int y) {
        if (m == null) return;
        int w = 0;
        for (Object o : linhas) w = Math.max(w, m.a(String.valueOf(o)));
        int tx = x + 12, ty = y - 12, alto = 8;
        if (linhas.size() > 1) alto += 2 + (linhas.size() - 1) * 10;
        if (tx + w > h) tx -= 28 + w;
        if (ty + alto + 6 > i) ty = i - alto - 6;
        int fundo = 0xF0100010, borda = 0x505000FF, borda2 = 0x5028007F;
        a(tx - 3, ty - 4, tx + w + 3, ty - 3, fundo, fundo);
        a(tx - 3, ty + alto + 3, tx + w + 3, ty + alto + 4, fundo, fundo);
        a(tx - 3, ty - 3, tx + w + 3, ty + alto + 3, fundo, fundo);
        a(tx - 4, ty - 3, tx - 3, ty + alto + 3, fundo, fundo);
        a(tx + w + 3, ty - 3, tx + w + 4, ty + alto + 3, fundo, fundo);
        a(tx - 3, ty - 3 + 1, tx - 3 + 1, ty + alto + 3 - 1, borda, borda2);
        a(tx + w + 2, ty - 3 + 1, tx + w + 3, ty + alto + 3 - 1, borda, borda2);
        a(tx - 3, ty - 3, tx + w + 3, ty - 3 + 1, borda, borda);
        a(tx - 3, ty + alto + 2, tx + w + 3, ty + alto + 3, borda2, borda2);
        for (int n = 0; n < linhas.size(); n++) {
            m.a(String.valueOf(linhas.get(n)), tx, ty, -1);
            ty += n == 0 ? 12 : 10;
        }
    }

    public void a(int x, int y, float parcial) {
        teste.Registro.jogo("ayl.desenhar");
    }
}
