import java.util.Arrays;
import java.util.Map;
import org.lwjgl.input.Mouse;

/** The HUD editor: drag the blocks, scale them with the wheel; the game keeps drawing under it. */
public class QuorvelHudTela extends axr {
    final axr anterior;
    int arrastando = -1;
    int pegaX, pegaY;

    public QuorvelHudTela(axr anterior) {
        this.anterior = anterior;
    }

    @Override
    public void A_() {
        k.clear();
        QuorvelBotao.por(this, new QuorvelBotao(1, h / 2 - 154, 20, 100, 20, "Concluido"));
        QuorvelBotao.por(this, new QuorvelBotao(2, h / 2 - 50, 20, 100, 20, "Lugar padrao"));
        QuorvelBotao.por(this, new QuorvelBotao(3, h / 2 + 54, 20, 100, 20, "Cancelar"));
        if (!QuorvelHud.editando) {
            QuorvelHud.edicao = QuorvelHud.copiaSalvas();
            QuorvelHud.editando = true;
        }
    }

    @Override
    public boolean f() {
        return false;
    }

    @Override
    public void a(awg botao) {
        if (botao.f == 1) QuorvelConfig.definirHud(QuorvelHud.edicao);
        if (botao.f == 2) QuorvelHud.edicao.clear();
        else g.a(anterior);
    }

    static final String NAO_SALVO = "HUD nao salvo: Escape descartou o que voce moveu.";

    /**
     * Escape is "Cancelar": back to the settings screen, not out of every screen. Moved blocks
     * are not saved then, and the settings screen's footer says so: a toast would be drawn under
     * its panel.
     */
    @Override
    public void a(char c, int tecla) {
        if (tecla != 1) {
            super.a(c, tecla);
            return;
        }
        if (mudou() && anterior instanceof QuorvelConfigTela) ((QuorvelConfigTela) anterior).notaDoRodape = NAO_SALVO;
        g.a(anterior);
    }

    /** True when the blocks on screen differ from the saved ones. */
    static boolean mudou() {
        Map<String, float[]> salvas = QuorvelHud.copiaSalvas();
        Map<String, float[]> edicao = QuorvelHud.edicao;
        if (edicao == null) return false;
        if (!salvas.keySet().equals(edicao.keySet())) return true;
        for (Map.Entry<String, float[]> e : edicao.entrySet()) {
            if (!Arrays.equals(e.getValue(), salvas.get(e.getKey()))) return true;
        }
        return false;
    }

    @Override
    public void b() {
        QuorvelHud.editando = false;
        QuorvelHud.edicao = null;
    }

    @Override
    public void a(int x, int y, int botao) {
        if (botao == 0) {
            for (int n = 0; n < k.size(); n++) {
                if (((awg) k.get(n)).c(g, x, y)) {
                    super.a(x, y, botao);
                    return;
                }
            }
            int i = blocoEm(x, y);
            if (i >= 0) {
                int[] r = QuorvelHud.retangulos[i];
                arrastando = i;
                pegaX = x - r[0];
                pegaY = y - r[1];
            }
        }
        super.a(x, y, botao);
    }

    @Override
    public void b(int x, int y, int botao) {
        if (botao == 0) arrastando = -1;
        super.b(x, y, botao);
    }

    @Override
    public void d() {
        super.d();
        int roda = Mouse.getEventDWheel();
        if (roda == 0 || g == null) return;
        int mx = Mouse.getX() * h / Math.max(1, g.c);
        int my = i - Mouse.getY() * i / Math.max(1, g.d) - 1;
        int bloco = blocoEm(mx, my);
        if (bloco >= 0) rodar(bloco, roda > 0 ? Math.max(1, roda / 120) : Math.min(-1, roda / 120), h, i);
    }

    /** The topmost block (highest index) whose rectangle grown by 2 pixels holds the point. */
    static int blocoEm(int x, int y) {
        for (int n = QuorvelHud.retangulos.length - 1; n >= 0; n--) {
            int[] r = QuorvelHud.retangulos[n];
            if (r != null && x >= r[0] - 2 && x < r[0] + r[2] + 2 && y >= r[1] - 2 && y < r[1] + r[3] + 2) return n;
        }
        return -1;
    }

    /** New fractions of a dragged block, keeping its scale. */
    static void arrastar(int bloco, int x, int y, int W, int H) {
        int[] r = QuorvelHud.retangulos[bloco];
        if (r == null) return;
        String nome = QuorvelHud.BLOCOS[bloco];
        float[] p = QuorvelHud.edicao.get(nome);
        float s = p == null ? 1.0F : p[2];
        QuorvelHud.edicao.put(nome, new float[] {fracao(x, r[2], W), fracao(y, r[3], H), s});
    }

    private static float fracao(int pos, int tamanho, int tela) {
        return Math.max(0.0F, Math.min(1.0F, pos / (float) Math.max(1, tela - tamanho)));
    }

    /** The wheel over a block: a block without an entry gets its current place first. */
    static void rodar(int bloco, int entalhes, int W, int H) {
        int[] r = QuorvelHud.retangulos[bloco];
        String nome = QuorvelHud.BLOCOS[bloco];
        float[] p = QuorvelHud.edicao.get(nome);
        if (p == null) {
            if (r == null) return;
            p = new float[] {fracao(r[0], r[2], W), fracao(r[1], r[3], H), 1.0F};
        }
        float s = Math.round((p[2] + 0.25F * entalhes) / 0.25F) * 0.25F;
        QuorvelHud.edicao.put(nome, new float[] {p[0], p[1], Math.max(0.5F, Math.min(2.5F, s))});
    }

    @Override
    public void a(int mx, int my, float parcial) {
        if (arrastando >= 0) {
            if (Mouse.isButtonDown(0)) arrastar(arrastando, mx - pegaX, my - pegaY, h, i);
            else arrastando = -1;
        }
        awv fonte = g.q;
        int sobre = arrastando >= 0 ? arrastando : blocoEm(mx, my);
        for (int n = 0; n < QuorvelHud.retangulos.length; n++) {
            int[] r = QuorvelHud.retangulos[n];
            if (r == null) continue;
            int cor = n == arrastando ? 0xFFFFE040 : n == sobre ? 0xFFFFFFFF : 0xA0FFFFFF;
            contorno(r[0] - 2, r[1] - 2, r[0] + r[2] + 2, r[1] + r[3] + 2, cor);
            if (n == sobre) {
                float[] p = QuorvelHud.edicao == null ? null : QuorvelHud.edicao.get(QuorvelHud.BLOCOS[n]);
                String t = QuorvelHud.NOMES_BLOCOS[n] + " §7" + Math.round((p == null ? 1.0F : p[2]) * 100) + "%";
                int ly = r[1] - 2 - 10;
                if (ly < 1) ly = r[1] + r[3] + 3;
                awx.a(r[0] - 2, ly - 1, r[0] + 2 + fonte.a(t), ly + 9, 0xC0000000);
                fonte.a(t, r[0], ly, 0xFFFFFF);
            }
        }
        awx.a(h / 2 - 156, 4, h / 2 + 156, 42, 0x90000000);
        String dica = "§fArraste os blocos. §7Rodinha em cima: tamanho.";
        fonte.a(dica, h / 2 - fonte.a(dica) / 2, 8, 0xFFFFFF);
        super.a(mx, my, parcial);
    }

    private static void contorno(int x1, int y1, int x2, int y2, int cor) {
        awx.a(x1, y1, x2, y1 + 1, cor);
        awx.a(x1, y2 - 1, x2, y2, cor);
        awx.a(x1, y1 + 1, x1 + 1, y2 - 1, cor);
        awx.a(x2 - 1, y1 + 1, x2, y2 - 1, cor);
    }
}
