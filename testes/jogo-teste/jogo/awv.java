public class awv {
    public int a(String s) {
        return Pintor.atual.largura(s);
    }

    public int a(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.a " + s);
        return Pintor.atual.texto(s, x, y, cor, true);
    }

    public int b(String s, int x, int y, int cor) {
        teste.Registro.jogo("awv.b " + s);
        return Pintor.atual.texto(s, x, y, cor, false);
    }

    /** The chat's line wrap: whole words while they fit, a word wider than the line cut. */
    public java.util.List<String> c(String s, int largura) {
        java.util.List<String> linhas = new java.util.ArrayList<String>();
        int ini = 0;
        while (true) {
            int fim = ini, espaco = -1, w = 0;
            while (fim < s.length()) {
                char ch = s.charAt(fim);
                if (ch == '\u00a7') {
                    fim = Math.min(s.length(), fim + 2);
                    continue;
                }
                if (ch == ' ') espaco = fim;
                w += 6;
                if (w > largura) break;
                fim++;
            }
            if (fim >= s.length()) {
                linhas.add(s.substring(ini));
                return linhas;
            }
            int corte = espaco > ini ? espaco : Math.max(fim, ini + 1);
            linhas.add(s.substring(ini, corte));
            ini = corte < s.length() && s.charAt(corte) == ' ' ? corte + 1 : corte;
        }
    }
}
