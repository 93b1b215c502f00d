import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.Collection;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.LongSupplier;
import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;
import org.lwjgl.opengl.GL11;

/**
 * The agent's heartbeat: hook 39 calls desenhar at the end of every frame of the in-game
 * interface. Runs the per-frame steps, each isolated by its own failure counter, and draws the
 * five movable blocks, the status line and the server's screen texts; moves and scales the
 * game's scoreboard and chat.
 */
public final class QuorvelHud {
    public static final int BRANCO = 0xFFFFFF;
    public static final int CINZA = 0xAAAAAA;
    public static final int VERDE = 0x55FF55;
    public static final int AMARELO = 0xFFFF55;
    public static final int VERMELHO = 0xFF5555;
    public static final int LARANJA = 0xFFAA00;
    public static final int AZUL = 0x55FFFF;
    public static final int FUNDO = 0x70000000;
    public static final int FUNDO_ATIVO = 0xC0FFFFFF;

    static final String VERSAO = "quorvelcliente-0.20.1";
    public static final String[] BLOCOS = {"info", "pocoes", "armadura", "keystrokes", "itens", "placar", "chat"};
    public static final String[] NOMES_BLOCOS = {
            "Informacoes", "Pocoes", "Armadura", "Teclas", "Itens", "Placar", "Chat"};
    public static final int PRIMEIRO_DO_JOGO = 5;
    public static final String[] POCOES = {"", "Velocidade", "Lentidao", "Pressa", "Cansaco", "Forca", "Cura", "Dano",
            "Pulo", "Nausea", "Regeneracao", "Resistencia", "Resist. ao fogo", "Respiracao", "Invisibilidade",
            "Cegueira", "Visao noturna", "Fome", "Fraqueza", "Veneno", "Wither"};
    static final String[] ROMANOS = {" II", " III", " IV", " V"};
    static final int[] CONTADOS = {282, 373, 322, 368, 262};
    private static final int[] DANOSAS = {2, 4, 7, 9, 15, 17, 18, 19, 20};
    private static final String[] DIRECOES = {"Sul (S)", "Sudoeste (SO)", "Oeste (O)", "Noroeste (NO)", "Norte (N)",
            "Nordeste (NE)", "Leste (L)", "Sudeste (SE)"};

    // Failure slots: 62 modules, then the steps, then the blocks, then the whole driver.
    static final int CANAL = 62, MACROS = 63, AUTOCLICK = 64, TELA = 65, MOVIMENTO = 66, LIGADOS = 67;
    static final int BLOCO0 = 69, DRIVER = 76;
    static final int[] falhas = new int[77];
    private static final String[] ROTULOS_BLOCOS = {
            "bloco info", "bloco pocoes", "bloco armadura", "bloco teclas", "bloco itens"};

    /** The rectangle each block had this frame (x, y, width, height after scaling), or null. */
    static final int[][] retangulos = new int[7][];
    private static final int[][] RETS = new int[7][4];
    static volatile boolean editando;
    static Map<String, float[]> edicao;

    static int quadros, fps;
    static long fpsDesde;
    static final Fila cliquesE = new Fila(), cliquesD = new Fila();
    static boolean estavaE, estavaD;

    static bhi itens;
    static volatile boolean placarEscondido;
    static boolean placarEmpurrou, chatEmpurrou, placarVisto, chatVisto;
    static boolean teclaPlacarAntes, teclaConfigAntes, avisouTecla, iniciado;
    static wm[] icones;
    static wm[] exemploArmadura;

    static final boolean MEDIR = System.getProperty("quorvel.medir") != null;
    private static final boolean MEDIR_GPU = "gpu".equals(System.getProperty("quorvel.medir"));
    static long medidoNs, medidoQuadros, medidoDesde;

    /** The clock every feature asks; tests put a fake one in. */
    static LongSupplier relogio = System::currentTimeMillis;

    // Scaled screen of this frame and the last measured block size.
    static int largura, altura;
    private static int medW, medH;

    // The channel and capes are another branch's classes: reached through handles found once.

    private QuorvelHud() {
    }

    static long agora() {
        return relogio.getAsLong();
    }

    /** Click times of one button, oldest first; the size is the clicks of the last second. */
    static final class Fila {
        private final long[] t = new long[1024];
        private int ini, n;

        void por(long quando) {
            if (n == t.length) {
                ini = (ini + 1) % t.length;
                n--;
            }
            t[(ini + n) % t.length] = quando;
            n++;
        }

        void limpar(long agora) {
            while (n > 0 && agora - t[ini] > 1000) {
                ini = (ini + 1) % t.length;
                n--;
            }
        }

        int tamanho() {
            return n;
        }
    }

    public static void desenhar(net.minecraft.client.Minecraft jogo, float parcial) {
        long t0 = 0;
        if (MEDIR) {
            GL11.glFinish();
            t0 = System.nanoTime();
        }
        try {
            quadro(jogo);
        } catch (Throwable t) {
            if (++falhas[DRIVER] <= 3) System.err.println("[QuorvelCliente] HUD: " + t);
        }
        if (!placarVisto) retangulos[5] = null;
        if (!chatVisto) retangulos[6] = null;
        placarVisto = chatVisto = false;
        if (MEDIR) {
            if (MEDIR_GPU) GL11.glFinish();
            medidoNs += System.nanoTime() - t0;
            medidoQuadros++;
            long agora = agora();
            if (medidoDesde == 0) medidoDesde = agora;
            else if (agora - medidoDesde > 5000) {
                System.out.println("[QuorvelCliente] HUD: " + (medidoNs / medidoQuadros / 1000) + " us por quadro ("
                        + medidoQuadros + " quadros)");
                medidoNs = medidoQuadros = 0;
                medidoDesde = agora;
            }
        }
    }

    private static void quadro(net.minecraft.client.Minecraft jogo) throws Throwable {
        long agora = agora();
        if (!iniciado) {
            iniciado = true;
            QuorvelConfig.iniciar(net.minecraft.client.Minecraft.b());
            itens = new bhi();
            fpsDesde = agora;
            System.out.println("[QuorvelCliente] " + VERSAO + " ativo");
        }
        QuorvelConfig.talvezReler();
        quadros++;
        if (agora - fpsDesde >= 1000) {
            fps = quadros;
            quadros = 0;
            fpsDesde = agora;
        }
        contarCliques(jogo, agora);

        passo(CANAL, "canal", jogo);
        passo(MACROS, "macros", jogo);
        passo(AUTOCLICK, "autoclick", jogo);
        passo(MOVIMENTO, "movimento", jogo);

        if (QuorvelTeste.ativo) QuorvelTeste.tick(jogo);
        teclaConfig(jogo);
        QuorvelVisual.tick(jogo);

        if (jogo.g == null || jogo.z.ab) return;
        escalar(jogo);
        int W = largura, H = altura;
        GL11.glPushMatrix();
        try {
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            QuorvelPvp.tique(jogo);
            teclaPlacar(jogo);
            QuorvelAvisos.tique(jogo);
            QuorvelCapas.tique(jogo);
            QuorvelTexturas.tique(jogo);
            for (int i = 0; i < PRIMEIRO_DO_JOGO; i++) bloco(i, jogo, W, H);
            passo(TELA, "tela", jogo);
            passo(LIGADOS, "ligados", jogo);
            QuorvelDesempenho.lagometro(jogo, W, H);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
        } finally {
            GL11.glPopMatrix();
        }
    }

    private static void passo(int slot, String rotulo, net.minecraft.client.Minecraft jogo) {
        if (falhas[slot] > 20) return;
        try {
            switch (slot) {
                case CANAL: QuorvelCanal.tick(jogo); break;
                case MACROS: QuorvelMacros.tick(jogo); break;
                case AUTOCLICK: QuorvelAutoClick.tick(jogo); break;
                case MOVIMENTO:
                    QuorvelMovimento.tick(jogo);
                    QuorvelFreelook.tique(jogo);
                    QuorvelInventario.andar(jogo);
                    break;
                case TELA: QuorvelTela.desenhar(jogo, largura, altura, itens); break;
                default: ligados(jogo); break;
            }
        } catch (Throwable t) {
            falhou(slot, rotulo, t);
        }
    }

    static void falhou(int slot, String rotulo, Throwable t) {
        int n = ++falhas[slot];
        if (n == 1) System.err.println("[QuorvelCliente] modulo " + rotulo + " falhou: " + t);
        else if (n == 21) System.err.println("[QuorvelCliente] modulo " + rotulo + " desligado: " + t);
    }

    /** The game's scaled screen size, as its scaled-resolution class computes it. */
    static void escalar(net.minecraft.client.Minecraft jogo) {
        escalar(jogo.c, jogo.d, jogo.z.al);
    }

    static void escalar(int w, int h, int gui) {
        int f = 1;
        int k = gui == 0 ? 1000 : gui;
        while (f < k && w / (f + 1) >= 320 && h / (f + 1) >= 240) f++;
        largura = (int) Math.ceil((double) w / f);
        altura = (int) Math.ceil((double) h / f);
    }

    private static void contarCliques(net.minecraft.client.Minecraft jogo, long agora) {
        boolean e = Mouse.isButtonDown(0), d = Mouse.isButtonDown(1);
        if (jogo.s == null) {
            if (e && !estavaE) cliquesE.por(agora);
            if (d && !estavaD) cliquesD.por(agora);
        }
        estavaE = e;
        estavaD = d;
        cliquesE.limpar(agora);
        cliquesD.limpar(agora);
    }

    /** The auto-clicker's clicks count as the player's. */
    public static void contarCliqueAutomatico(int botao, long quando) {
        (botao == 0 ? cliquesE : cliquesD).por(quando);
    }

    private static void teclaConfig(net.minecraft.client.Minecraft jogo) {
        boolean agora = Keyboard.isKeyDown(QuorvelConfig.teclaConfig);
        if (agora && !teclaConfigAntes && jogo.s == null && jogo.g != null) jogo.a(new QuorvelConfigTela(null));
        teclaConfigAntes = agora;
        if (!avisouTecla && jogo.g != null) {
            avisouTecla = true;
            QuorvelTela.notificacao(0, "QuorvelCliente", "Shift direito: configurar", 120);
        }
    }

    private static void teclaPlacar(net.minecraft.client.Minecraft jogo) {
        int tecla = QuorvelConfig.placarTecla;
        boolean agora = tecla > 0 && Keyboard.isKeyDown(tecla);
        if (agora && !teclaPlacarAntes && jogo.s == null) {
            placarEscondido = !placarEscondido;
            QuorvelTela.actionBar(placarEscondido ? "§7Placar escondido §8(" + Keyboard.getKeyName(tecla) + " mostra)"
                                                  : "§7Placar de volta",
                    40);
        }
        teclaPlacarAntes = agora;
    }

    /** A block's position: the editor's while editing, else the saved one; null for the default place. */
    static float[] posicao(String bloco) {
        Map<String, float[]> m = editando ? edicao : QuorvelConfig.hud();
        return m == null ? null : m.get(bloco);
    }

    /** Top-left of a block of unscaled size w × h at fraction f of the free room. */
    static int lugar(float f, float s, int w, int tela) {
        return Math.round(f * Math.max(0.0F, tela - s * w));
    }

    private static void guardar(int i, int x, int y, int w, int h) {
        int[] r = RETS[i];
        r[0] = x;
        r[1] = y;
        r[2] = w;
        r[3] = h;
        retangulos[i] = r;
    }

    static void bloco(int i, net.minecraft.client.Minecraft jogo, int W, int H) {
        retangulos[i] = null;
        if (falhas[BLOCO0 + i] > 20) return;
        try {
            if (!conteudo(i, jogo, false)) return;
            int w = medW, h = medH;
            float[] p = posicao(BLOCOS[i]);
            float s = p == null ? 1.0F : p[2];
            int x, y;
            if (p != null) {
                x = lugar(p[0], s, w, W);
                y = lugar(p[1], s, h, H);
            } else {
                x = padraoX(i, W, w);
                y = padraoY(i, H, h);
            }
            guardar(i, x, y, Math.round(s * w), Math.round(s * h));
            GL11.glPushMatrix();
            try {
                GL11.glTranslatef(x, y, 0.0F);
                GL11.glScalef(s, s, 1.0F);
                conteudo(i, jogo, true);
            } finally {
                GL11.glPopMatrix();
                GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            }
        } catch (Throwable t) {
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            falhou(BLOCO0 + i, ROTULOS_BLOCOS[i], t);
        }
    }

    static int padraoX(int i, int W, int w) {
        switch (i) {
            case 2: return W - w - 2;
            case 3: return W - w - 3;
            case 4: return W / 2 + 96;
            default: return 1;
        }
    }

    static int padraoY(int i, int H, int h) {
        switch (i) {
            case 1: return H / 2 - h / 2;
            case 2: return H / 2 - 44;
            case 3: return H - h - 26;
            case 4: return H - h - 2;
            default: return 1;
        }
    }

    /** Measures (desenhar false) or draws a block's content; false when there is nothing to show. */
    private static boolean conteudo(int i, net.minecraft.client.Minecraft jogo, boolean desenhar) {
        switch (i) {
            case 0: return info(jogo, desenhar);
            case 1: return pocoes(jogo, desenhar);
            case 2: return armadura(jogo, desenhar);
            case 3: return teclas(jogo, desenhar);
            default: return contador(jogo, desenhar);
        }
    }

    // Lines of the info and potion blocks, reused every frame.
    private static final String[] LINHAS = new String[16];
    private static final int[] CORES = new int[16];
    private static int nLinhas;
    private static final Textos TEXTOS = new Textos();

    private static void linha(String texto, int cor) {
        if (nLinhas < LINHAS.length) {
            LINHAS[nLinhas] = texto;
            CORES[nLinhas++] = cor;
        }
    }

    private static boolean linhas(awv fonte, boolean desenhar) {
        if (nLinhas == 0) return false;
        int larg = 0;
        for (int n = 0; n < nLinhas; n++) larg = Math.max(larg, fonte.a(LINHAS[n]));
        medW = larg + 2;
        medH = 11 * nLinhas;
        if (desenhar) {
            for (int n = 0; n < nLinhas; n++) {
                int y = 1 + 11 * n;
                awx.a(0, y - 1, 1 + fonte.a(LINHAS[n]) + 1, y + 9, 0x50000000);
                fonte.a(LINHAS[n], 1, y, CORES[n]);
            }
        }
        return true;
    }

    private static boolean info(net.minecraft.client.Minecraft jogo, boolean desenhar) {
        nLinhas = 0;
        bdv p = jogo.g;
        boolean ed = editando;
        if (QuorvelConfig.ligado("fps"))
            linha(TEXTOS.texto(0, "", fps, " FPS"), fps >= 60 ? BRANCO : fps >= 30 ? AMARELO : VERMELHO);
        if (QuorvelConfig.ligado("cps")) {
            linha(TEXTOS.texto(1, "CPS ", cliquesE.tamanho(), " | ", cliquesD.tamanho(), ""), BRANCO);
        }
        if (QuorvelConfig.ligado("ping")) {
            int ms = ping(jogo);
            if (ms >= 0) linha(TEXTOS.texto(2, "Ping ", ms, " ms"), ms < 80 ? VERDE : ms < 150 ? AMARELO : VERMELHO);
            else if (ed) linha("Ping 25 ms", VERDE);
        }
        if (QuorvelConfig.ligado("coords")) {
            linha(TEXTOS.texto(3, "X ", (int) Math.floor(p.u), "  Y ", (int) Math.floor(p.v), "  Z ",
                          (int) Math.floor(p.w), ""),
                    BRANCO);
        }
        if (QuorvelConfig.ligado("bussola")) linha(TEXTOS.prefixo(4, "Direcao: ", direcao(p.A)), CINZA);
        if (QuorvelConfig.ligado("sprint") && (p.ah() || ed)) linha("Correndo", VERDE);
        if (QuorvelConfig.ligado("combo")) {
            int c = QuorvelPvp.combo(jogo);
            if (c >= 2) linha(TEXTOS.texto(5, "Combo ", c, ""), c >= 5 ? LARANJA : AMARELO);
            else if (ed) linha("Combo 3", AMARELO);
        }
        if (QuorvelConfig.ligado("alcance")) {
            String a = QuorvelPvp.alcance(jogo);
            if (a != null && !a.isEmpty()) linha(TEXTOS.prefixo(6, "Alcance ", a), AZUL);
            else if (ed) linha("Alcance 2,87", AZUL);
        }
        if (QuorvelConfig.ligado("saturacao") && jogo.b != null && jogo.b.b()) {
            float s = QuorvelPvp.saturacao(jogo);
            int d = Math.round(s * 10.0F);
            linha(TEXTOS.texto(7, "Saciedade ", d / 10, ",", d % 10, ""),
                    s >= 5.0F          ? VERDE
                            : s > 0.0F ? AMARELO
                                       : VERMELHO);
        }
        return linhas(jogo.q, desenhar);
    }

    /** The player's own entry of the game's player list, in ms; -1 without one. */
    static int ping(net.minecraft.client.Minecraft jogo) {
        bdv p = jogo.g;
        if (p == null || p.a == null || p.a.c == null) return -1;
        List<?> lista = p.a.c;
        String nome = p.bS;
        for (int i = 0, n = lista.size(); i < n; i++) {
            Object e = lista.get(i);
            Campos c = Campos.de(e.getClass());
            try {
                if (c.nome != null && nome != null && nome.equalsIgnoreCase((String) c.nome.get(e))) {
                    return c.ping == null ? -1 : c.ping.getInt(e);
                }
            } catch (IllegalAccessException x) {
                return -1;
            }
        }
        return -1;
    }

    /** The player list entry's name (its first text field) and response time (its first int field). */
    static final class Campos {
        private static final Map<Class<?>, Campos> VISTOS = new HashMap<Class<?>, Campos>();
        final Field nome, ping;

        private Campos(Class<?> c) {
            Field n = null, p = null;
            for (Field f : c.getDeclaredFields()) {
                if (Modifier.isStatic(f.getModifiers())) continue;
                if (n == null && f.getType() == String.class) n = f;
                if (p == null && f.getType() == int.class) p = f;
            }
            if (n != null) n.setAccessible(true);
            if (p != null) p.setAccessible(true);
            nome = n;
            ping = p;
        }

        static Campos de(Class<?> c) {
            Campos k = VISTOS.get(c);
            if (k == null) VISTOS.put(c, k = new Campos(c));
            return k;
        }
    }

    private static boolean pocoes(net.minecraft.client.Minecraft jogo, boolean desenhar) {
        nLinhas = 0;
        if (!QuorvelConfig.ligado("pocoes")) return false;
        Collection<?> efeitos = jogo.g.bC();
        int n = 0;
        if (efeitos != null) {
            for (Object o : efeitos) {
                ml e = (ml) o;
                int segundos = e.b() / 20;
                linha(TEXTOS.pocao(8 + (n++ & 7), e.a(), e.c(), segundos), corPocao(e.a(), segundos));
            }
        }
        if (nLinhas == 0 && editando) {
            linha("Velocidade II 1:30", AZUL);
            linha("Forca 0:45", AZUL);
        }
        return linhas(jogo.q, desenhar);
    }

    static int corPocao(int id, int segundos) {
        if (segundos <= 10) return VERMELHO;
        for (int d : DANOSAS)
            if (d == id) return LARANJA;
        return AZUL;
    }

    /** "Velocidade II 1:30": name, amplifier suffix and time. */
    static String textoPocao(int id, int amplificador, int segundos) {
        String nome = id >= 1 && id <= 20 ? POCOES[id] : "Efeito " + id;
        String sufixo = amplificador <= 0 ? ""
                : amplificador <= 4       ? ROMANOS[amplificador - 1]
                                          : " " + (amplificador + 1);
        return nome + sufixo + " " + tempo(segundos);
    }

    static String tempo(int segundos) {
        if (segundos >= 3600) return "**:**";
        int s = segundos % 60;
        return segundos / 60 + ":" + (s < 10 ? "0" : "") + s;
    }

    private static final wm[] ARMADURA = new wm[5];

    private static boolean armadura(net.minecraft.client.Minecraft jogo, boolean desenhar) {
        if (!QuorvelConfig.ligado("armadura")) return false;
        bdv p = jogo.g;
        int n = 0;
        wm[] vestida = p.bK.b;
        for (int k = 3; k >= 0; k--)
            if (vestida[k] != null) ARMADURA[n++] = vestida[k];
        wm mao = p.bG();
        if (mao != null) ARMADURA[n++] = mao;
        if (n == 0 && editando) {
            if (exemploArmadura == null) {
                int[] ids = {310, 311, 312, 313, 276};
                exemploArmadura = new wm[ids.length];
                for (int k = 0; k < ids.length; k++) exemploArmadura[k] = new wm(ids[k], 1, 0);
            }
            for (wm w : exemploArmadura) ARMADURA[n++] = w;
        }
        if (n == 0) return false;
        medW = 48;
        medH = 17 * n - 1;
        if (desenhar) {
            awv fonte = jogo.q;
            for (int k = 0; k < n; k++) {
                wm item = ARMADURA[k];
                int y = 17 * k;
                itens.b(fonte, jogo.p, item, 32, y);
                itens.c(fonte, jogo.p, item, 32, y);
                String texto = null;
                int cor = BRANCO;
                if (item.g()) {
                    int max = item.l();
                    int pct = max <= 0 ? 0 : Math.max(0, (max - item.k()) * 100 / max);
                    texto = TEXTOS.texto(16 + k, "", pct, "%");
                    cor = pct > 50 ? VERDE : pct > 20 ? AMARELO : VERMELHO;
                } else if (item.a > 1) {
                    texto = TEXTOS.texto(16 + k, "x", contar(p, item.c), "");
                }
                if (texto != null) fonte.a(texto, 32 - 2 - fonte.a(texto), y + 4, cor);
                GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            }
        }
        for (int k = 0; k < n; k++) ARMADURA[k] = null;
        return true;
    }

    /** How many items of that id the main inventory holds. */
    static int contar(bdv p, int id) {
        int total = 0;
        for (wm w : p.bK.a)
            if (w != null && w.c == id) total += w.a;
        return total;
    }

    private static boolean teclas(net.minecraft.client.Minecraft jogo, boolean desenhar) {
        if (!QuorvelConfig.ligado("keystrokes")) return false;
        medW = 58;
        medH = 72;
        if (!desenhar) return true;
        avy o = jogo.z;
        awv f = jogo.q;
        tecla(f, o.I, 20, 0, 18, 18, null);
        tecla(f, o.J, 0, 20, 18, 18, null);
        tecla(f, o.K, 20, 20, 18, 18, null);
        tecla(f, o.L, 40, 20, 18, 18, null);
        int e = cliquesE.tamanho(), d = cliquesD.tamanho();
        caixa(f, Mouse.isButtonDown(0), 0, 40, 28, 18, e > 0 ? TEXTOS.texto(24, "", e, "") : "ESQ");
        caixa(f, Mouse.isButtonDown(1), 30, 40, 28, 18, d > 0 ? TEXTOS.texto(25, "", d, "") : "DIR");
        tecla(f, o.M, 0, 60, 58, 12, "____");
        return true;
    }

    private static void tecla(awv f, ava k, int x, int y, int w, int h, String rotulo) {
        String r = rotulo;
        if (r == null) {
            // The game's own key name: a mouse button (a negative code) as the controls screen shows it.
            r = avy.c(k.d);
            if (r == null) r = "?";
        }
        caixa(f, k.e, x, y, w, h, r);
    }

    private static void caixa(awv f, boolean aceso, int x, int y, int w, int h, String rotulo) {
        awx.a(x, y, x + w, y + h, aceso ? FUNDO_ATIVO : FUNDO);
        f.b(rotulo, x + w / 2 - f.a(rotulo) / 2, y + h / 2 - 4, aceso ? 0 : BRANCO);
    }

    private static final int[] CONTAGEM = new int[5];

    private static boolean contador(net.minecraft.client.Minecraft jogo, boolean desenhar) {
        if (!QuorvelConfig.ligado("contador_itens")) return false;
        if (icones == null) {
            icones = new wm[CONTADOS.length];
            for (int k = 0; k < CONTADOS.length; k++)
                icones[k] = new wm(CONTADOS[k], 1, CONTADOS[k] == 373 ? 16421 : 0);
        }
        int mostrados = 0;
        for (int k = 0; k < CONTADOS.length; k++) {
            CONTAGEM[k] = contar(jogo.g, CONTADOS[k]);
            if (CONTAGEM[k] > 0) mostrados++;
        }
        if (mostrados == 0 && editando) {
            CONTAGEM[0] = 12;
            CONTAGEM[1] = 3;
            mostrados = 2;
        }
        if (mostrados == 0) return false;
        medW = 18 * mostrados - 2;
        medH = 17;
        if (desenhar) {
            int x = 0;
            for (int k = 0; k < CONTADOS.length; k++) {
                if (CONTAGEM[k] <= 0) continue;
                itens.b(jogo.q, jogo.p, icones[k], x, 0);
                itens.a(jogo.q, jogo.p, icones[k], x, 0, TEXTOS.texto(26 + k, "", CONTAGEM[k], ""));
                GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
                x += 18;
            }
        }
        return true;
    }

    // The game's own blocks.

    /** Moves and scales a game block; true when a matrix was pushed (the end hook pops it). */
    static boolean empurrar(int i, int x0, int y0, int w0, int h0, int ax, int ay, int W, int H) {
        float[] p = posicao(BLOCOS[i]);
        if (p == null) {
            guardar(i, x0, y0, w0, h0);
            return false;
        }
        float s = p[2];
        int x = lugar(p[0], s, w0, W), y = lugar(p[1], s, h0, H);
        guardar(i, x, y, Math.round(s * w0), Math.round(s * h0));
        GL11.glPushMatrix();
        GL11.glTranslatef(x - ax + s * (ax - x0), y - ay + s * (ay - y0), 0.0F);
        GL11.glScalef(s, s, 1.0F);
        return true;
    }

    public static boolean placarInicio(are objetivo, int altura, int largura, awv fonte) {
        placarEmpurrou = false;
        if (placarEscondido && !editando) return true;
        try {
            arj placar = objetivo.a();
            Collection<?> pontos = placar.i(objetivo);
            int n = pontos.size();
            int larg = fonte.a(objetivo.d());
            boolean limpo = QuorvelConfig.ligado("placar_limpo");
            for (Object o : pontos) {
                arg ponto = (arg) o;
                String nome = arf.a(placar.i(ponto.e()), ponto.e());
                larg = Math.max(larg, fonte.a(limpo ? nome : nome + ": §c" + ponto.c()));
            }
            int fundo = altura / 2 + n * 9 / 3;
            int x0 = largura - larg - 5, y0 = fundo - 9 * n - 10;
            placarVisto = true;
            placarEmpurrou = empurrar(5, x0, y0, larg + 4, 9 * n + 10, 0, 0, largura, altura);
        } catch (Throwable t) {
            if (++falhas[DRIVER] <= 3) System.err.println("[QuorvelCliente] HUD: " + t);
        }
        return false;
    }

    public static void placarFim() {
        if (placarEmpurrou) GL11.glPopMatrix();
        placarEmpurrou = false;
    }

    public static void chatInicio(awh chat) {
        chatEmpurrou = false;
        try {
            // The chat's game reference and line list are private in the game.
            escalar(net.minecraft.client.Minecraft.x());
            float c = chat.h();
            int k = Math.min(QuorvelInterface.linhasDoChat(chat).size(), chat.i());
            int H = altura;
            int h = Math.round(9 * k * c);
            chatVisto = true;
            chatEmpurrou = empurrar(6, 0, H - 28 - h, chat.f() + 6, h, 0, H - 48, largura, H);
        } catch (Throwable t) {
            if (++falhas[DRIVER] <= 3) System.err.println("[QuorvelCliente] HUD: " + t);
        }
    }

    public static void chatFim() {
        if (chatEmpurrou) GL11.glPopMatrix();
        chatEmpurrou = false;
    }

    // Status line.

    private static String ligadosTexto = "";
    private static int ligadosChave = -1;

    /** The active toggles, joined; the text is rebuilt only when they change. */
    static String ligadosAgora() {
        boolean auto = QuorvelAutoClick.ativo;
        int cps = Math.max(1, Math.round(1000.0F / Math.max(1, QuorvelConfig.autoIntervalo)));
        int chave = (auto ? 1 : 0) | (QuorvelVisual.zoomLigado() ? 2 : 0) | (QuorvelVisual.brilhoLigado() ? 4 : 0)
                | (QuorvelMovimento.agachado ? 8 : 0) | (QuorvelMovimento.andando ? 16 : 0) | (auto ? cps << 5 : 0);
        if (chave != ligadosChave) {
            StringBuilder sb = new StringBuilder();
            if (auto) juntar(sb, "§c§lAUTO CLICK §f" + cps + " cps");
            if (QuorvelVisual.zoomLigado()) juntar(sb, "§bZOOM");
            if (QuorvelVisual.brilhoLigado()) juntar(sb, "§eBRILHO");
            if (QuorvelMovimento.agachado) juntar(sb, "§aAGACHADO");
            if (QuorvelMovimento.andando) juntar(sb, "§aANDANDO");
            ligadosTexto = sb.toString();
            ligadosChave = chave;
        }
        return ligadosTexto;
    }

    private static void juntar(StringBuilder sb, String s) {
        if (sb.length() > 0) sb.append("  §8|  ");
        sb.append(s);
    }

    private static void ligados(net.minecraft.client.Minecraft jogo) {
        String t = ligadosAgora();
        if (t.isEmpty()) return;
        awv f = jogo.q;
        int tw = f.a(t);
        int x = largura / 2 - tw / 2;
        awx.a(x - 4, 1, x + tw + 4, 13, 0x90000000);
        if (QuorvelAutoClick.ativo) awx.a(x - 4, 13, x + tw + 4, 14, 0xFFE01B22);
        f.a(t, x, 3, BRANCO);
    }

    /** Compass text of a yaw. */
    public static String direcao(float yaw) {
        float a = yaw % 360.0F;
        if (a < 0) a += 360.0F;
        int i = (int) Math.floor((a + 22.5F) / 45.0F) % 8;
        return DIRECOES[i];
    }

    /**
     * Texts of the HUD lines, kept per slot with the numbers they were made from, so a line whose
     * numbers did not change costs no new string.
     */
    static final class Textos {
        private final String[] texto = new String[32];
        private final int[][] valores = new int[32][3];
        private final Object[] chaves = new Object[32];

        String texto(int slot, String a, int v, String b) {
            return texto(slot, a, v, b, Integer.MIN_VALUE, "", Integer.MIN_VALUE, "");
        }

        String texto(int slot, String a, int v, String b, int w, String c) {
            return texto(slot, a, v, b, w, c, Integer.MIN_VALUE, "");
        }

        String texto(int slot, String a, int v, String b, int w, String c, int z, String d) {
            int[] k = valores[slot];
            if (texto[slot] != null && chaves[slot] == a && k[0] == v && k[1] == w && k[2] == z) return texto[slot];
            StringBuilder sb = new StringBuilder(a).append(v).append(b);
            if (w != Integer.MIN_VALUE) sb.append(w).append(c);
            if (z != Integer.MIN_VALUE) sb.append(z).append(d);
            k[0] = v;
            k[1] = w;
            k[2] = z;
            chaves[slot] = a;
            return texto[slot] = sb.toString();
        }

        String prefixo(int slot, String a, String s) {
            if (texto[slot] != null && chaves[slot] == s) return texto[slot];
            chaves[slot] = s;
            return texto[slot] = a + s;
        }

        String pocao(int slot, int id, int amplificador, int segundos) {
            int[] k = valores[slot];
            if (texto[slot] != null && chaves[slot] == POCOES && k[0] == id && k[1] == amplificador
                    && k[2] == segundos) {
                return texto[slot];
            }
            k[0] = id;
            k[1] = amplificador;
            k[2] = segundos;
            chaves[slot] = POCOES;
            return texto[slot] = textoPocao(id, amplificador, segundos);
        }
    }

    /** A copy of the saved positions, for the editor. */
    static Map<String, float[]> copiaSalvas() {
        Map<String, float[]> m = new LinkedHashMap<String, float[]>();
        for (Map.Entry<String, float[]> e : QuorvelConfig.hud().entrySet()) m.put(e.getKey(), e.getValue().clone());
        return m;
    }
}
