/** The settings screen's flat dark buttons: tabs, the red "Concluido", switches and value rows. */
public class QuorvelBotao extends awg {
    public static final int PRETO = 0xFF101010;
    public static final int CARTAO = 0xFF1A1A1C;
    public static final int CARTAO_SOBRE = 0xFF242427;
    public static final int FIO = 0xFF2C2C30;
    public static final int VERMELHO = 0xFFE01B22;
    public static final int VERMELHO_CLARO = 0xFFF5333A;
    public static final int BRANCO = 0xFFFAFAFA;
    public static final int DIM = 0xFF9C9CA0;
    public static final int FRACO = 0xFF6B6B70;
    public static final int OURO = 0xFFE0A82E;

    public boolean selecionada;

    public QuorvelBotao(int id, int x, int y, int largura, int altura, String texto) {
        super(id, x, y, largura, altura, texto);
    }

    /** Adds a button to a screen (the game's button list is a raw list). */
    @SuppressWarnings("unchecked")
    static void por(axr tela, awg botao) {
        tela.k.add(botao);
    }

    boolean sobre(int mx, int my) {
        return mx >= c && my >= d && mx < c + a && my < d + b;
    }

    @Override
    public void a(net.minecraft.client.Minecraft jogo, int mx, int my) {
        if (!h) return;
        awv fonte = jogo.q;
        boolean sobre = sobre(mx, my);
        int meio = d + (b - 8) / 2;
        if (f >= 900 && f <= 919) {
            if (selecionada) {
                awx.a(c, d, c + a, d + b, CARTAO_SOBRE);
                awx.a(c, d, c + 2, d + b, VERMELHO);
            } else if (sobre) {
                awx.a(c, d, c + a, d + b, 0xFF1C1C1F);
            }
            fonte.a(semCores(e), c + 9, meio, selecionada ? BRANCO : sobre ? 0xFFD0D0D4 : DIM);
            return;
        }
        if (f == 999) {
            awx.a(c, d, c + a, d + b, sobre ? VERMELHO_CLARO : VERMELHO);
            fonte.a(e, c + a / 2 - fonte.a(e) / 2, meio, BRANCO);
            return;
        }
        boolean ativo = sobre && g;
        awx.a(c, d, c + a, d + b, FIO);
        awx.a(c + 1, d + 1, c + a - 1, d + b - 1, ativo ? CARTAO_SOBRE : CARTAO);
        if (ativo) awx.a(c, d + b - 1, c + a, d + b, VERMELHO);
        int dois = e.indexOf(": ");
        if (dois < 0) {
            fonte.a(e, c + a / 2 - fonte.a(e) / 2, meio, g ? 0xFFE6E6E8 : FRACO);
            return;
        }
        String nome = e.substring(0, dois), valor = e.substring(dois + 2);
        String puro = semCores(valor);
        int fimNome;
        if (puro.equals("Ligado") || puro.equals("Desligado") || puro.equals("Bloqueado aqui")) {
            int x2 = c + a - 8, x1 = x2 - 18, y1 = d + (b - 8) / 2;
            boolean liga = !puro.equals("Desligado");
            awx.a(x1, y1, x2, y1 + 8, puro.equals("Ligado") ? VERMELHO : liga ? OURO : 0xFF3A3A3F);
            if (liga) awx.a(x2 - 7, y1 + 1, x2 - 1, y1 + 7, BRANCO);
            else awx.a(x1 + 1, y1 + 1, x1 + 7, y1 + 7, 0xFF8A8A90);
            fimNome = x1 - 4;
        } else {
            int fimValor = c + a - 14;
            int wv = fonte.a(valor);
            fonte.a(valor, fimValor - wv, meio, 0xFFFFFF);
            fonte.a("§c›", c + a - 7 - fonte.a("›"), meio, 0xFFFFFF);
            fimNome = fimValor - wv - 4;
        }
        fonte.a(cortar(fonte, nome, fimNome - (c + 8)), c + 8, meio, g ? 0xFFE6E6E8 : FRACO);
    }

    /** The text cut with "..." to fit the width. */
    static String cortar(awv fonte, String s, int largura) {
        if (fonte.a(s) <= largura) return s;
        int n = s.length();
        while (n > 0 && fonte.a(s.substring(0, n) + "...") > largura) n--;
        return s.substring(0, n) + "...";
    }

    static String semCores(String s) {
        if (s.indexOf('§') < 0) return s;
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            if (s.charAt(i) == '§') i++;
            else sb.append(s.charAt(i));
        }
        return sb.toString();
    }
}
