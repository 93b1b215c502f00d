import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;
import org.lwjgl.opengl.GL11;

/** Every agent setting on one screen: eleven tabs, key pickers, the macro editor and a help footer. */
public class QuorvelConfigTela extends axr {
    static final String[] NOMES = QuorvelConfig.NOMES;
    static final String[] TAMANHOS = {"50%", "75%", "100%", "125%", "150%", "200%"};
    static final String[] CORES = {"Preto", "Branco", "Vermelho", "Ciano", "Amarelo", "Verde", "Roxo"};
    static final String[] ESTILOS_MIRA = {"Cruz", "Cruz e ponto", "Ponto", "Circulo"};
    static final int[] DIST_ENTIDADES = {0, 16, 24, 32, 48, 64, 96};
    static final int[] DIST_NPCS = {16, 24, 32, 48, 64, 0};
    static final int[] DIST_BLOCOS = {16, 24, 32, 48, 64, 96, 0};
    static final int[] DIST_NOMES = {0, 8, 16, 24, 32, 48};
    static final int[] DIST_HOLOS = {16, 24, 32, 48, 64};
    static final int[] ANISOTROPICO = {0, 2, 4, 8, 16};

    static final int ABA_HUD = 0, ABA_MACROS = 1, ABA_AUTO = 2, ABA_VIDEO = 3, ABA_MOV = 4, ABA_IMAGEM = 5,
                     ABA_INTERFACE = 6, ABA_PVP = 7, ABA_CHAT = 8, ABA_EFEITOS = 9, ABA_FPS = 10;
    static final int POR_PAGINA = 5, MAX_MACROS = 20, LADO = 76, CABECALHO = 26, RODAPE = 50;
    /** Tabs from top to bottom: label and tab number. */
    static final String[] ROTULOS_ABAS = {
            "HUD", "Macros", "Clique", "Video", "FPS", "Imagem", "Efeitos", "Interface", "PvP", "Chat", "Andar"};
    static final int[] ORDEM_ABAS = {ABA_HUD, ABA_MACROS, ABA_AUTO, ABA_VIDEO, ABA_FPS, ABA_IMAGEM, ABA_EFEITOS,
            ABA_INTERFACE, ABA_PVP, ABA_CHAT, ABA_MOV};

    static final Map<String, String> DESCRICOES = new HashMap<String, String>();
    static final Map<Integer, String> DICAS_BOTAO = new HashMap<Integer, String>();

    static int abaAtual = ABA_HUD;
    final axr anterior;
    final List<Integer> teclas = new ArrayList<Integer>();
    final List<Campo> campos = new ArrayList<Campo>();
    int pagina;
    int esperando = -1;
    Campo campoIntervalo;
    boolean refazer, focarUltimo;
    // Said in the footer before any tip until the player acts on this screen or it closes.
    String notaDoRodape;
    // Key repeat as the game had it before this screen turned it on; restored when it closes.
    private boolean repeticaoLigada, repeticaoAntes;
    int px, py, pw, ph, ladoL, conteudoX, conteudoCx, conteudoTopo;

    public QuorvelConfigTela(axr anterior) {
        this.anterior = anterior;
        for (QuorvelConfig.Macro m : QuorvelConfig.macros()) {
            teclas.add(m.tecla);
            campos.add(new Campo(m.comando, 100));
        }
        campoIntervalo = new Campo(String.valueOf(QuorvelConfig.autoIntervalo), 5);
    }

    /** Panel, tab column and content column for a W × H screen. */
    void medir(int W, int H) {
        pw = Math.min(W - 12, 440);
        ph = H - 12;
        px = (W - pw) / 2;
        py = 6;
        ladoL = px + 6;
        conteudoX = ladoL + 84;
        conteudoCx = conteudoX + (px + pw - 8 - conteudoX) / 2;
        conteudoTopo = py + CABECALHO;
    }

    @Override
    public boolean f() {
        return false;
    }

    @Override
    public void A_() {
        refazer = false;
        if (!repeticaoLigada) {
            repeticaoAntes = Keyboard.areRepeatEventsEnabled();
            repeticaoLigada = true;
            Keyboard.enableRepeatEvents(true);
        }
        medir(h, i);
        k.clear();
        int t = Math.max(13, Math.min(16, (ph - 56) / 11));
        for (int n = 0; n < ORDEM_ABAS.length; n++) {
            QuorvelBotao b = new QuorvelBotao(
                    900 + ORDEM_ABAS[n], ladoL, conteudoTopo + 4 + n * t, LADO, t - 1, ROTULOS_ABAS[n]);
            b.selecionada = ORDEM_ABAS[n] == abaAtual;
            QuorvelBotao.por(this, b);
        }
        QuorvelBotao.por(this, new QuorvelBotao(999, px + pw - 104, py + ph - 24, 96, 18, "Concluido"));
        switch (abaAtual) {
            case ABA_HUD:
                for (int m = 0; m <= 9; m++) modulo(QuorvelConfig.MODULOS[m], m % 2, m / 2);
                botao(580, 2, 5, "Mover e redimensionar o HUD...");
                break;
            case ABA_MACROS: macros(); break;
            case ABA_AUTO:
                botao(500, 0, 0, rotuloModulo("autoclick"));
                botao(501, 1, 0, "Tecla: " + teclaAuto());
                botao(502, 0, 1, "Botao: " + (QuorvelConfig.autoBotao == 1 ? "Direito (usar)" : "Esquerdo (bater)"));
                campoIntervalo.lugar(conteudoCx + 4, conteudoTopo + 28, 60, 16);
                break;
            case ABA_VIDEO:
                botao(520, 0, 0, rotuloModulo("brilho"));
                botao(521, 1, 0, "Tecla do brilho: " + tecla(1002, QuorvelConfig.brilhoTecla));
                botao(510, 0, 1, rotuloModulo("zoom"));
                botao(511, 1, 1, "Tecla do zoom: " + tecla(1001, QuorvelConfig.zoomTecla));
                modulo("sem_nevoa", 0, 2);
                modulo("sem_chuva", 1, 2);
                modulo("fov_fixo", 0, 3);
                botao(530, 1, 3, "Opcoes de video do jogo...");
                modulo("animacoes", 0, 4);
                botao(551, 1, 4, "Entidades: " + distancia(QuorvelConfig.distEntidades, "sem limite"));
                break;
            case ABA_FPS:
                for (int m = 54; m <= 61; m++) modulo(QuorvelConfig.MODULOS[m], m % 2, (m - 54) / 2);
                botao(552, 0, 4, "NPCs: " + distancia(QuorvelConfig.distNpcs, "sem limite"));
                botao(553, 1, 4, "Baus e placas: " + distancia(QuorvelConfig.distBlocos, "sem limite"));
                botao(554, 0, 5, "Nomes: " + distancia(QuorvelConfig.distNomes, "padrao (64)"));
                botao(555, 1, 5, "Hologramas: " + distancia(QuorvelConfig.distHologramas, null));
                break;
            case ABA_IMAGEM:
                botao(560, 0, 0, "Antialiasing: " + vezes(QuorvelConfig.antialias));
                modulo("mipmap", 1, 0);
                modulo("desfoque", 0, 1);
                modulo("luz_dinamica", 1, 1);
                modulo("ceu", 0, 2);
                modulo("agua_limpa", 1, 2);
                modulo("itens_deitados", 0, 3);
                modulo("grama", 1, 3);
                modulo("cor", 0, 4);
                botao(561, 1, 4,
                        "Intensidade da cor: "
                                + new String[] {"Leve", "Media",
                                        "Forte"}[Math.max(1, Math.min(3, QuorvelConfig.corIntensidade)) - 1]);
                botao(562, 2, 5, "Filtro anisotropico: " + vezes(QuorvelConfig.anisotropico));
                break;
            case ABA_EFEITOS:
                modulo("capa_fisica", 0, 0);
                modulo("folhas", 1, 0);
                modulo("particulas", 0, 1);
                modulo("sem_particulas", 1, 1);
                botao(601, 0, 2, "Tamanho: " + TAMANHOS[cortar(QuorvelConfig.particulasEscala, 6)]);
                int pc = QuorvelConfig.particulasCor;
                botao(602, 1, 2, "Cor: " + (pc <= 0 || pc > 7 ? "Original" : CORES[pc - 1]));
                break;
            case ABA_INTERFACE:
                modulo("vinheta", 0, 0);
                modulo("placar_limpo", 1, 0);
                modulo("contorno", 0, 1);
                botao(570, 1, 1, "Cor do contorno: " + CORES[cortar(QuorvelConfig.contornoCor, 7)]);
                modulo("chat_compacto", 0, 2);
                modulo("mira", 0, 3);
                botao(571, 1, 3, "Estilo: " + ESTILOS_MIRA[cortar(QuorvelConfig.miraEstilo, 4)]);
                botao(572, 1, 4, "Cor da mira: " + CORES[cortar(QuorvelConfig.miraCor, 7)]);
                break;
            case ABA_PVP:
                modulo("combo", 0, 0);
                modulo("alcance", 1, 0);
                modulo("saturacao", 0, 1);
                modulo("contador_itens", 1, 1);
                modulo("cor_dano", 0, 2);
                botao(581, 1, 2, "Cor do dano: " + CORES[cortar(QuorvelConfig.danoCor, 7)]);
                modulo("freelook", 0, 3);
                botao(590, 1, 3, "Tecla do freelook: " + tecla(1005, QuorvelConfig.freelookTecla));
                modulo("nomes", 0, 4);
                modulo("dicas_rolagem", 1, 4);
                botao(580, 0, 5, "Mover o HUD...");
                modulo("mouse_bruto", 1, 5);
                break;
            case ABA_CHAT:
                modulo("mencao", 0, 0);
                modulo("cabecas_chat", 1, 0);
                modulo("avisos", 2, 1);
                botao(600, 2, 2, "Tecla de esconder o placar: " + tecla(1006, QuorvelConfig.placarTecla));
                break;
            default:
                modulo("sprint_auto", 2, 0);
                modulo("agachar", 0, 1);
                botao(540, 1, 1, "Tecla do agachar: " + tecla(1003, QuorvelConfig.agacharTecla));
                modulo("andar_auto", 0, 2);
                botao(541, 1, 2, "Tecla do andar: " + tecla(1004, QuorvelConfig.andarTecla));
                modulo("andar_inventario", 0, 3);
                modulo("arrastar_shift", 1, 3);
                break;
        }
    }

    private static int cortar(int v, int n) {
        return Math.max(0, Math.min(n - 1, v));
    }

    /** A content button in the two-column grid: column 0 left, 1 right, 2 both. */
    QuorvelBotao botao(int id, int coluna, int linha, String rotulo) {
        int x = coluna == 1 ? conteudoCx + 2 : conteudoCx - 152;
        QuorvelBotao b = new QuorvelBotao(id, x, conteudoTopo + 4 + 22 * linha, coluna == 2 ? 304 : 150, 20, rotulo);
        QuorvelBotao.por(this, b);
        return b;
    }

    private void modulo(String chave, int coluna, int linha) {
        botao(100 + indice(chave), coluna, linha, rotuloModulo(chave));
    }

    static int indice(String chave) {
        for (int n = 0; n < QuorvelConfig.MODULOS.length; n++)
            if (QuorvelConfig.MODULOS[n].equals(chave)) return n;
        return -1;
    }

    static String rotuloModulo(String chave) {
        int n = indice(chave);
        String estado = !QuorvelConfig.escolhido(chave) ? "§cDesligado"
                : QuorvelConfig.proibidoAqui(chave)     ? "§6Bloqueado aqui"
                                                        : "§aLigado";
        return NOMES[n] + ": " + estado;
    }

    static String distancia(int v, String zero) {
        return v == 0 && zero != null ? zero : v + " blocos";
    }

    static String vezes(int v) {
        return v == 0 ? "§cDesligado" : "§a" + v + "x";
    }

    private String tecla(int espera, int codigo) {
        if (esperando == espera) return "§e> aperte <";
        String n = codigo > 0 ? Keyboard.getKeyName(codigo) : null;
        return n == null ? "(nenhuma)" : n;
    }

    private String teclaAuto() {
        if (esperando == 1000) return "§e> aperte <";
        switch (QuorvelConfig.autoMouse) {
            case 2: return "Roda";
            case 3: return "Mouse 4";
            case 4: return "Mouse 5";
            default: return tecla(-2, QuorvelConfig.autoTecla);
        }
    }

    // The macro editor.

    private void macros() {
        int n = teclas.size();
        int cx = conteudoCx, topo = conteudoTopo;
        for (int r = pagina * POR_PAGINA; r < Math.min(n, pagina * POR_PAGINA + POR_PAGINA); r++) {
            int y = topo + 4 + 22 * (r - pagina * POR_PAGINA);
            QuorvelBotao.por(this,
                    new QuorvelBotao(
                            200 + r, cx - 150, y, 60, 20, esperando == r ? "§e> aperte <" : nomeTecla(teclas.get(r))));
            QuorvelBotao.por(this, new QuorvelBotao(300 + r, cx + 130, y, 20, 20, "x"));
            campos.get(r).lugar(cx - 86, y + 2, 212, 16);
        }
        QuorvelBotao novo = new QuorvelBotao(400, cx - 150, topo + 114, 120, 20, "+ Novo macro");
        novo.g = n < MAX_MACROS;
        QuorvelBotao.por(this, novo);
        if (n > POR_PAGINA) {
            QuorvelBotao antes = new QuorvelBotao(401, cx + 80, topo + 114, 34, 20, "<");
            antes.g = pagina > 0;
            QuorvelBotao depois = new QuorvelBotao(402, cx + 116, topo + 114, 34, 20, ">");
            depois.g = (pagina + 1) * POR_PAGINA < n;
            QuorvelBotao.por(this, antes);
            QuorvelBotao.por(this, depois);
        }
        // Only a field the player can see takes the keys.
        if (focarUltimo && n > 0 && (n - 1) / POR_PAGINA == pagina) {
            for (Campo c : campos) c.focado = false;
            campos.get(n - 1).focado = true;
        }
        focarUltimo = false;
    }

    private static String nomeTecla(int codigo) {
        String n = Keyboard.getKeyName(codigo);
        return n == null ? "?" : n;
    }

    /** The first of F6..F12, F4, F5 no row uses; F6 when all are taken. */
    int teclaNova() {
        for (String nome : new String[] {"F6", "F7", "F8", "F9", "F10", "F11", "F12", "F4", "F5"}) {
            int c = Keyboard.getKeyIndex(nome);
            if (!teclas.contains(c)) return c;
        }
        return Keyboard.getKeyIndex("F6");
    }

    void novoMacro() {
        if (teclas.size() >= MAX_MACROS) return;
        teclas.add(teclaNova());
        Campo c = new Campo("/", 100);
        c.cursor = 1;
        campos.add(c);
        pagina = (teclas.size() - 1) / POR_PAGINA;
        // The new field takes the keys at the next frame; until then none does.
        desfocar();
        focarUltimo = true;
        salvarMacros();
    }

    void removerMacro(int linha) {
        if (linha < 0 || linha >= teclas.size()) return;
        teclas.remove(linha);
        campos.remove(linha);
        // The rows after it moved up: an armed picker would take another row's key.
        desfocar();
        if (pagina > 0 && pagina * POR_PAGINA >= teclas.size()) pagina--;
        salvarMacros();
    }

    /** Rows whose trimmed command starts with "/" and has 2 characters or more become the macros. */
    void salvarMacros() {
        List<QuorvelConfig.Macro> lista = new ArrayList<QuorvelConfig.Macro>();
        for (int r = 0; r < teclas.size(); r++) {
            String cmd = campos.get(r).texto.trim();
            String nome = Keyboard.getKeyName(teclas.get(r));
            if (cmd.length() >= 2 && cmd.startsWith("/") && nome != null) {
                lista.add(new QuorvelConfig.Macro(teclas.get(r), nome, cmd));
            }
        }
        QuorvelConfig.definirMacros(lista);
    }

    // Actions.

    @Override
    public void a(awg botao) {
        int id = botao.f;
        if (id == 999) {
            g.a(anterior);
            return;
        }
        if (id >= 900 && id <= 919) {
            abaAtual = id - 900;
            pagina = 0;
            desfocar();
        } else if (id >= 100 && id < 100 + QuorvelConfig.MODULOS.length || id == 500 || id == 510 || id == 520) {
            String chave = id == 500 ? "autoclick"
                    : id == 510      ? "zoom"
                    : id == 520      ? "brilho"
                                     : QuorvelConfig.MODULOS[id - 100];
            if (!QuorvelConfig.SEMPRE.contains(chave) && !QuorvelConfig.APOSENTADOS.contains(chave)) {
                QuorvelConfig.definirModulo(chave, !QuorvelConfig.escolhido(chave));
            }
        } else if (id >= 200 && id < 300) {
            esperando = id - 200;
        } else if (id >= 300 && id < 400) {
            removerMacro(id - 300);
        } else {
            acao(id);
        }
        // Not now: the game's click loop goes on over the button list after this call.
        refazer = true;
    }

    /** No field keeps the keys and no picker stays armed after a page or tab change, a new row or a removal. */
    private void desfocar() {
        for (Campo c : campos) c.focado = false;
        if (campoIntervalo.focado) aplicarIntervalo();
        campoIntervalo.focado = false;
        esperando = -1;
        // A row added before this frame no longer takes the keys when the page or tab changed under it.
        focarUltimo = false;
    }

    private void acao(int id) {
        switch (id) {
            // clang-format off
            case 400: novoMacro(); break;
            case 401:
                if (pagina > 0) pagina--;
                desfocar();
                break;
            case 402:
                if ((pagina + 1) * POR_PAGINA < teclas.size()) pagina++;
                desfocar();
                break;
            case 501: esperando = 1000; break;
            case 511: esperando = 1001; break;
            case 521: esperando = 1002; break;
            case 540: esperando = 1003; break;
            case 541: esperando = 1004; break;
            case 590: esperando = 1005; break;
            case 600: esperando = 1006; break;
            case 502:
                QuorvelConfig.definirAutoClick(QuorvelConfig.autoTecla, QuorvelConfig.autoMouse, 1 - QuorvelConfig.autoBotao,
                        QuorvelConfig.autoIntervalo);
                break;
            case 551: QuorvelConfig.distEntidades = proximo(DIST_ENTIDADES, QuorvelConfig.distEntidades); QuorvelConfig.salvar(); break;
            case 552: QuorvelConfig.distNpcs = proximo(DIST_NPCS, QuorvelConfig.distNpcs); QuorvelConfig.salvar(); break;
            case 553: QuorvelConfig.distBlocos = proximo(DIST_BLOCOS, QuorvelConfig.distBlocos); QuorvelConfig.salvar(); break;
            case 554: QuorvelConfig.distNomes = proximo(DIST_NOMES, QuorvelConfig.distNomes); QuorvelConfig.salvar(); break;
            case 555: QuorvelConfig.distHologramas = proximo(DIST_HOLOS, QuorvelConfig.distHologramas); QuorvelConfig.salvar(); break;
            case 562: QuorvelConfig.anisotropico = proximo(ANISOTROPICO, QuorvelConfig.anisotropico); QuorvelConfig.salvar(); break;
            case 560:
                int aa = QuorvelConfig.antialias;
                QuorvelConfig.antialias = aa == 0 ? 2 : aa == 2 ? 4 : aa == 4 ? 8 : 0;
                QuorvelConfig.salvar();
                break;
            case 561: QuorvelConfig.corIntensidade = QuorvelConfig.corIntensidade % 3 + 1; QuorvelConfig.salvar(); break;
            case 570:
                QuorvelConfig.definirInterface((QuorvelConfig.contornoCor + 1) % 7, QuorvelConfig.miraEstilo, QuorvelConfig.miraCor);
                break;
            case 571:
                QuorvelConfig.definirInterface(QuorvelConfig.contornoCor, (QuorvelConfig.miraEstilo + 1) % 4, QuorvelConfig.miraCor);
                break;
            case 572:
                QuorvelConfig.definirInterface(QuorvelConfig.contornoCor, QuorvelConfig.miraEstilo, (QuorvelConfig.miraCor + 1) % 7);
                break;
            case 581: QuorvelConfig.definirCorDano((QuorvelConfig.danoCor + 1) % 7); break;
            case 601: QuorvelConfig.particulasEscala = (QuorvelConfig.particulasEscala + 1) % 6; QuorvelConfig.salvar(); break;
            case 602: QuorvelConfig.particulasCor = (QuorvelConfig.particulasCor + 1) % 8; QuorvelConfig.salvar(); break;
            case 530: g.a(new ayb(this, g.z)); break;
            case 580: g.a(new QuorvelHudTela(this)); break;
            default: break;
                // clang-format on
        }
    }

    /** The value after the current one, wrapping; a value outside the list goes to its second value. */
    static int proximo(int[] lista, int atual) {
        for (int n = 0; n < lista.length; n++)
            if (lista[n] == atual) return lista[(n + 1) % lista.length];
        return lista[1];
    }

    /** Stores the key pressed while a picker waits; Escape cancels. */
    void teclaEscolhida(int tecla) {
        int e = esperando;
        esperando = -1;
        if (tecla != 1) {
            switch (e) {
                // clang-format off
                case 1000: QuorvelConfig.definirAutoClick(tecla, -1, QuorvelConfig.autoBotao, QuorvelConfig.autoIntervalo); break;
                case 1001: QuorvelConfig.zoomTecla = tecla; QuorvelConfig.salvar(); break;
                case 1002: QuorvelConfig.brilhoTecla = tecla; QuorvelConfig.salvar(); break;
                case 1003: QuorvelConfig.agacharTecla = tecla; QuorvelConfig.salvar(); break;
                case 1004: QuorvelConfig.andarTecla = tecla; QuorvelConfig.salvar(); break;
                case 1005: QuorvelConfig.freelookTecla = tecla; QuorvelConfig.salvar(); break;
                case 1006: QuorvelConfig.placarTecla = tecla; QuorvelConfig.salvar(); break;
                default:
                    if (e >= 0 && e < teclas.size()) {
                        teclas.set(e, tecla);
                        salvarMacros();
                    }
                    break;
                    // clang-format on
            }
        }
        refazer = true;
    }

    private void botaoAuto(int botao) {
        esperando = -1;
        QuorvelConfig.definirAutoClick(-1, botao, QuorvelConfig.autoBotao, QuorvelConfig.autoIntervalo);
        refazer = true;
    }

    @Override
    public void a(char c, int tecla) {
        notaDoRodape = null;
        if (esperando != -1) {
            // Only keys LWJGL can name are stored.
            if (tecla == 1 || (tecla > 0 && Keyboard.getKeyName(tecla) != null)) teclaEscolhida(tecla);
            return;
        }
        if (tecla == 1) {
            g.a(anterior);
            return;
        }
        if (abaAtual == ABA_AUTO) {
            if (tecla == 28 || tecla == 156) {
                aplicarIntervalo();
                campoIntervalo.focado = false;
            } else if (Character.isDigit(c) || tecla == 14 || tecla == 211 || tecla == 203 || tecla == 205) {
                // Only edits: a value half typed ("1" on the way to "150") is never applied.
                campoIntervalo.focado = true;
                campoIntervalo.digitar(c, tecla);
            }
            return;
        }
        if (abaAtual == ABA_MACROS) {
            for (Campo campo : campos) {
                if (campo.focado && campo.digitar(c, tecla)) salvarMacros();
            }
        }
    }

    @Override
    public void a(int x, int y, int botao) {
        notaDoRodape = null;
        if (esperando == 1000 && botao >= 2 && botao <= 4) {
            botaoAuto(botao);
            return;
        }
        super.a(x, y, botao);
        if (abaAtual == ABA_MACROS) {
            for (int r = pagina * POR_PAGINA; r < Math.min(campos.size(), pagina * POR_PAGINA + POR_PAGINA); r++) {
                campos.get(r).clicar(x, y);
            }
        }
        if (abaAtual == ABA_AUTO) {
            boolean estava = campoIntervalo.focado;
            campoIntervalo.clicar(x, y);
            if (estava && !campoIntervalo.focado) aplicarIntervalo();
        }
    }

    /**
     * The interval as typed, once the player leaves the field or presses Enter: clamped to the
     * module's range; an empty field or one that is not a number keeps the last valid value.
     */
    void aplicarIntervalo() {
        String t = campoIntervalo.texto.trim();
        int v = QuorvelConfig.autoIntervalo;
        if (!t.isEmpty()) {
            try {
                v = Math.max(QuorvelConfig.AUTO_MIN, Math.min(QuorvelConfig.AUTO_MAX, Integer.parseInt(t)));
            } catch (NumberFormatException e) {
                // Not a number: the interval stays.
            }
        }
        if (v != QuorvelConfig.autoIntervalo) {
            QuorvelConfig.definirAutoClick(
                    QuorvelConfig.autoTecla, QuorvelConfig.autoMouse, QuorvelConfig.autoBotao, v);
        }
        campoIntervalo.texto = String.valueOf(QuorvelConfig.autoIntervalo);
        campoIntervalo.cursor = campoIntervalo.texto.length();
    }

    @Override
    public void c() {
        if (esperando == 1000) {
            if (Mouse.isButtonDown(3)) botaoAuto(3);
            else if (Mouse.isButtonDown(4)) botaoAuto(4);
        }
    }

    @Override
    public void b() {
        notaDoRodape = null;
        if (repeticaoLigada) {
            repeticaoLigada = false;
            Keyboard.enableRepeatEvents(repeticaoAntes);
        }
        if (campoIntervalo.focado) aplicarIntervalo();
        salvarMacros();
    }

    // Drawing.

    @Override
    public void a(int mx, int my, float parcial) {
        if (refazer) A_();
        awv f = g.q;
        awx.a(px, py, px + pw, py + ph, 0xF00C0C0D);
        awx.a(px, py, px + pw, py + 1, QuorvelBotao.FIO);
        awx.a(px, py + ph - 1, px + pw, py + ph, QuorvelBotao.FIO);
        awx.a(px, py + 1, px + 1, py + ph - 1, QuorvelBotao.FIO);
        awx.a(px + pw - 1, py + 1, px + pw, py + ph - 1, QuorvelBotao.FIO);
        f.a("§f§lQUOR§4§lVEL", px + 10, py + 9, 0xFFFFFF);
        f.a("§8|  §7Cliente", px + 10 + f.a("§lQUORVEL") + 16, py + 9, 0xFFFFFF);
        String versao = QuorvelHud.VERSAO.replace("quorvelcliente-", "v");
        f.a(versao, px + pw - 10 - f.a(versao), py + 9, 0x6B6B70);
        awx.a(px + 8, py + 22, px + pw - 8, py + 23, 0xFF242427);
        awx.a(px + 8, py + 22, px + 40, py + 23, QuorvelBotao.VERMELHO);
        awx.a(ladoL + 79, conteudoTopo + 4, ladoL + 80, py + ph - 8, 0xFF1E1E21);
        int cx = conteudoCx, topo = conteudoTopo;
        if (abaAtual == ABA_MACROS) {
            for (int r = pagina * POR_PAGINA; r < Math.min(campos.size(), pagina * POR_PAGINA + POR_PAGINA); r++) {
                campos.get(r).desenhar(f);
            }
            if (teclas.isEmpty()) {
                String t = "§7Nenhum macro. Clique em \"+ Novo macro\".";
                f.a(t, cx - f.a(t) / 2, topo + 40, 0xFFFFFF);
            }
        } else if (abaAtual == ABA_AUTO) {
            campoIntervalo.desenhar(f);
            f.a("§7ms entre cliques", cx + 70, topo + 32, 0xFFFFFF);
            int decimos = Math.round(10000.0F / Math.max(1, QuorvelConfig.autoIntervalo));
            f.a("§7Agora: §f" + decimos / 10 + "," + decimos % 10 + " cliques/s", cx - 152, topo + 54, 0xFFFFFF);
        }
        super.a(mx, my, parcial);
        rodape(f, mx, my);
    }

    private void rodape(awv f, int mx, int my) {
        // A save that wrote nothing is said before any tip, until a save holds again.
        String texto = QuorvelConfig.falhaAoSalvar;
        String cor = "§c";
        if (texto == null && notaDoRodape != null) {
            texto = notaDoRodape;
            cor = "§e";
        }
        if (texto == null) cor = "§7";
        for (int n = 0; n < k.size() && texto == null; n++) {
            awg b = (awg) k.get(n);
            if (b.h && mx >= b.c && my >= b.d && mx < b.c + b.a && my < b.d + b.b) texto = textoDica(b.f);
        }
        if (texto == null) texto = notaDaAba();
        if (texto == null) texto = "Passe o mouse em cima de uma opcao para ver o que ela faz.";
        int x0 = conteudoCx - 152, x1 = px + pw - 112;
        if (x1 - x0 < 80) x1 = px + pw - 8;
        int y0 = py + ph - 46;
        List<String> linhas = quebrar(f, texto, x1 - x0);
        float escala = 1.0F;
        if (linhas.size() > 4) {
            escala = 0.75F;
            linhas = quebrar(f, texto, Math.round((x1 - x0) / escala));
        }
        GL11.glPushMatrix();
        try {
            GL11.glTranslatef(x0, y0, 0.0F);
            GL11.glScalef(escala, escala, 1.0F);
            for (int n = 0; n < Math.min(6, linhas.size()); n++) f.a(cor + linhas.get(n), 0, 9 * n, 0xFFFFFF);
        } finally {
            GL11.glPopMatrix();
        }
    }

    /** Words wrapped to the width. */
    static List<String> quebrar(awv f, String texto, int largura) {
        List<String> linhas = new ArrayList<String>();
        StringBuilder linha = new StringBuilder();
        for (String palavra : texto.split(" ")) {
            String tentativa = linha.length() == 0 ? palavra : linha + " " + palavra;
            if (linha.length() > 0 && f.a(tentativa) > largura) {
                linhas.add(linha.toString());
                linha.setLength(0);
                linha.append(palavra);
            } else {
                linha.setLength(0);
                linha.append(tentativa);
            }
        }
        if (linha.length() > 0) linhas.add(linha.toString());
        return linhas;
    }

    /** The help text of a button, or null. */
    static String textoDica(int id) {
        String chave = null;
        if (id >= 100 && id < 100 + QuorvelConfig.MODULOS.length) chave = QuorvelConfig.MODULOS[id - 100];
        if (id == 500) chave = "autoclick";
        if (id == 510) chave = "zoom";
        if (id == 520) chave = "brilho";
        if (chave != null) {
            String d = DESCRICOES.get(chave);
            if (d != null && QuorvelConfig.escolhido(chave) && QuorvelConfig.proibidoAqui(chave)) {
                d += " §6(Bloqueado aqui pelo servidor.)";
            }
            return d;
        }
        if (id >= 200 && id < 300) return DICAS_BOTAO.get(200);
        if (id >= 300 && id < 400) return DICAS_BOTAO.get(300);
        return DICAS_BOTAO.get(id);
    }

    static String notaDaAba() {
        switch (abaAtual) {
            case ABA_MACROS: return "Clique na tecla e aperte a nova. O comando comeca com /";
            case ABA_AUTO:
                return "Aperte a tecla para ligar e de novo para desligar. Ligado, aparece AUTO CLICK no alto da tela. "
                        + "Pode ser bloqueado em arenas.";
            case ABA_IMAGEM:
                int a = QuorvelVisual.amostrasAtivas;
                return "Antialiasing agora: " + (a == 0 ? "desligado" : a + "x")
                        + ". Antialiasing, textura de longe e filtro anisotropico valem ao reabrir o jogo.";
            case ABA_PVP:
                return QuorvelConfig.escolhido("mouse_bruto") && QuorvelMouse.iniciado && !QuorvelMouse.disponivel()
                        ? "§6Mouse sem atraso: nenhum mouse encontrado, usando o do jogo."
                        : null;
            case ABA_INTERFACE: return "Capas, asas e skins do launcher sempre aparecem.";
            case ABA_FPS: return "As opcoes desta aba valem na hora, menos as marcadas com \"reabrir\".";
            default: return null;
        }
    }

    /**
     * A one-line text field: the macro commands and the auto-click interval. At most max UTF-16
     * units, as the settings store cuts; edits and the cursor go by whole code points.
     */
    static final class Campo {
        String texto;
        final int max;
        int cursor;
        boolean focado;
        // A character outside the BMP comes as two key events: its first half waits here for the second.
        private char alto;
        int x, y, w, h;

        Campo(String texto, int max) {
            this.texto = QuorvelConfig.cortar(texto, max);
            this.max = max;
            cursor = this.texto.length();
        }

        void lugar(int x, int y, int w, int h) {
            this.x = x;
            this.y = y;
            this.w = w;
            this.h = h;
        }

        void clicar(int mx, int my) {
            focado = mx >= x && my >= y && mx < x + w && my < y + h;
        }

        /** True when the text changed. */
        boolean digitar(char c, int tecla) {
            char primeira = alto;
            alto = 0;
            switch (tecla) {
                case 14:
                    if (cursor == 0) return false;
                    int antes = Character.charCount(texto.codePointBefore(cursor));
                    texto = texto.substring(0, cursor - antes) + texto.substring(cursor);
                    cursor -= antes;
                    return true;
                case 211:
                    if (cursor >= texto.length()) return false;
                    texto = texto.substring(0, cursor)
                            + texto.substring(cursor + Character.charCount(texto.codePointAt(cursor)));
                    return true;
                case 203:
                    if (cursor > 0) cursor -= Character.charCount(texto.codePointBefore(cursor));
                    return false;
                case 205:
                    if (cursor < texto.length()) cursor += Character.charCount(texto.codePointAt(cursor));
                    return false;
                default:
                    String s;
                    if (Character.isHighSurrogate(c)) {
                        alto = c;
                        return false;
                    } else if (Character.isLowSurrogate(c)) {
                        if (primeira == 0) return false;
                        s = new String(new char[] {primeira, c});
                    } else {
                        if (c < ' ' || c == 127 || c == '§') return false;
                        s = String.valueOf(c);
                    }
                    // Whole or not at all.
                    if (texto.length() + s.length() > max) return false;
                    texto = texto.substring(0, cursor) + s + texto.substring(cursor);
                    cursor += s.length();
                    return true;
            }
        }

        void desenhar(awv f) {
            awx.a(x, y, x + w, y + h, focado ? 0xFF5A5A60 : QuorvelBotao.FIO);
            awx.a(x + 1, y + 1, x + w - 1, y + h - 1, QuorvelBotao.PRETO);
            String visivel = texto;
            while (visivel.length() > 0 && f.a(visivel) > w - 8)
                visivel = visivel.substring(Character.charCount(visivel.codePointAt(0)));
            f.a(visivel, x + 4, y + (h - 8) / 2, 0xE0E0E0);
            if (focado && QuorvelHud.agora() / 500 % 2 == 0) {
                int cx = x + 4 + f.a(visivel.substring(0, Math.max(0, visivel.length() - (texto.length() - cursor))));
                awx.a(cx, y + 3, cx + 1, y + h - 3, 0xFFE0E0E0);
            }
        }
    }

    static {
        String[][] d = {
                {"armadura", "Mostra a armadura vestida e o item na mao, com a durabilidade em porcentagem."},
                {"pocoes", "Lista os efeitos de pocao ativos com o nivel e o tempo que falta."},
                {"keystrokes", "Mostra W, A, S, D, os botoes do mouse e o pulo acendendo quando apertados."},
                {"cps", "Cliques por segundo do botao esquerdo e do direito."},
                {"fps", "Quadros por segundo do jogo."},
                {"ping", "O seu ping no servidor, como aparece na lista de jogadores."},
                {"sprint", "Avisa no HUD quando voce esta correndo."},
                {"tremor", "A tela nao balanca quando voce leva dano."},
                {"coords", "Mostra as suas coordenadas X, Y e Z."},
                {"bussola", "Mostra para que lado voce esta olhando (norte, sul, leste, oeste)."},
                {"autoclick", "Clica sozinho enquanto ligado, no intervalo escolhido. Liga e desliga pela tecla."},
                {"zoom", "Segure a tecla do zoom para aproximar a visao."},
                {"brilho", "A tecla do brilho liga e desliga o brilho maximo: tudo claro, ate em cavernas."},
                {"sem_nevoa", "Tira a nevoa do horizonte e deixa ver mais longe."},
                {"sem_chuva", "Nao desenha chuva nem neve."},
                {"fov_fixo", "O campo de visao nao muda ao correr ou com efeitos de velocidade."},
                {"sprint_auto", "Corre sozinho quando voce anda para frente."},
                {"agachar", "A tecla do agachar deixa voce agachado ate apertar de novo."},
                {"andar_auto", "A tecla do andar faz andar para frente sozinho; para com a tecla de tras."},
                {"animacoes", "Animacoes das texturas (agua, lava, fogo, portal). Desligar ajuda no FPS."},
                {"desfoque", "O fundo dos menus fica desfocado."},
                {"mipmap", "Texturas mais limpas ao longe. Vale ao reabrir o jogo."},
                {"luz_dinamica", "Itens que brilham, como tochas, iluminam em volta quando seguros na mao."},
                {"ceu", "Por do sol e nuvens mais bonitos."},
                {"agua_limpa", "Agua mais transparente."},
                {"itens_deitados", "Itens no chao ficam deitados e parados, sem girar."},
                {"grama", "Os lados da grama ficam verdes como o topo."},
                {"cor", "Ajusta cor e contraste da imagem."},
                {"vinheta",
                        "Com 3 coracoes ou menos, a borda da tela pulsa em vermelho, mais forte quanto menos vida. "
                                + "Fica por baixo da barra de itens e nao tampa a mira."},
                {"contorno", "Contorno do bloco que voce mira, na cor escolhida."},
                {"placar_limpo", "O placar lateral sem os numeros vermelhos."},
                {"chat_compacto",
                        "Quando a mesma mensagem chega de novo, ela nao enche o chat: fica uma so, com (x2), (x3)..."},
                {"mira", "Troca a mira do jogo pela sua, no estilo e na cor escolhidos."},
                {"combo",
                        "Conta os golpes seguidos que acertaram sem voce levar dano. Aparece a partir de 2 e zera quando "
                                + "voce apanha ou fica 3 segundos sem acertar."},
                {"alcance", "Mostra a distancia do seu ultimo golpe."},
                {"saturacao", "Mostra a saciedade: quanto falta para a fome comecar a cair."},
                {"contador_itens", "Conta macas douradas, pocoes, flechas e outros itens do inventario."},
                {"cor_dano", "Cor do piscar de quem leva dano."},
                {"freelook", "Segure a tecla para olhar em volta sem virar o personagem."},
                {"nomes", "Nomes em cima dos jogadores com fundo mais legivel."},
                {"dicas_rolagem", "Dicas grandes dos itens rolam com a rodinha do mouse."},
                {"mouse_bruto", "Le o mouse direto do aparelho, sem a aceleracao do sistema."},
                {"capa_fisica", "A capa balanca com o movimento."},
                {"folhas",
                        "Folhas da cor do bioma soltam das copas em volta de voce, caem girando com o vento e somem no "
                                + "chao. No maximo 160 de cada vez."},
                {"particulas", "Particulas no tamanho e na cor escolhidos."},
                {"sem_particulas", "Nao desenha particulas. Ajuda muito no FPS."},
                {"avisos", "Avisos com som quando algo importante acontece."},
                {"mencao", "Destaca e toca um som quando alguem fala o seu nome no chat."},
                {"cabecas_chat", "Mostra a cabeca de quem falou ao lado da mensagem."},
                {"arrastar_shift", "Segure Shift e arraste o mouse sobre os itens para passar todos de uma vez."},
                {"andar_inventario", "Continua andando com um bau ou o inventario aberto."},
                {"fps_suave", "Segura o FPS mais estavel, sem picos."},
                {"lagometro", "Grafico do tempo de cada quadro no canto da tela."},
                {"itens_rapidos", "Desenha os itens no chao de um jeito mais leve."},
                {"sombras", "Sombras redondas embaixo das entidades."},
                {"anim_agua", "Agua animada."},
                {"anim_lava", "Lava animada."},
                {"anim_fogo", "Fogo animado."},
                {"anim_portal", "Portal animado."},
        };
        for (String[] e : d) DESCRICOES.put(e[0], e[1]);
        Object[][] b = {
                {200, "Clique e aperte a tecla que vai mandar este macro."},
                {300, "Apaga este macro."},
                {400, "Cria um macro: uma tecla que manda um comando no chat (ex.: F6 manda /bau)."},
                {401, "Pagina anterior de macros."},
                {402, "Proxima pagina de macros."},
                {501, "Clique e aperte a tecla (ou o botao lateral do mouse) que liga o auto click."},
                {502, "Qual botao o auto click aperta: o esquerdo bate, o direito usa."},
                {511, "Clique e aperte a tecla do zoom."},
                {521, "Clique e aperte a tecla do brilho."},
                {530, "Abre as opcoes de video do proprio jogo."},
                {540, "Clique e aperte a tecla do agachar fixo."},
                {541, "Clique e aperte a tecla do andar automatico."},
                {551, "Entidades mais longe que isso nao sao desenhadas."},
                {552,
                        "NPCs do servidor (loja, banco, missoes, hall) mais longe que isso nao sao desenhados. E o que mais "
                                + "pesa no spawn. Padrao: 32."},
                {553, "Baus e placas mais longe que isso nao sao desenhados."},
                {554, "Ate que distancia os nomes dos jogadores aparecem."},
                {555, "Ate que distancia os hologramas do servidor aparecem."},
                {560, "Suaviza as bordas. Vale ao reabrir o jogo (reabrir)."},
                {561, "Quanto a cor e o contraste mudam."},
                {562, "Texturas do chao mais nitidas de lado. Vale ao reabrir o jogo (reabrir)."},
                {570, "Cor do contorno do bloco."},
                {571, "Formato da mira propria."},
                {572, "Cor da mira propria."},
                {580, "Abre o editor: arraste os blocos do HUD e mude o tamanho com a rodinha."},
                {581, "Cor do piscar de dano."},
                {590, "Clique e aperte a tecla do freelook."},
                {600, "Clique e aperte a tecla que esconde e mostra o placar lateral."},
                {601, "Tamanho das particulas."},
                {602, "Cor das particulas."},
        };
        for (Object[] e : b) DICAS_BOTAO.put((Integer) e[0], (String) e[1]);
    }
}
