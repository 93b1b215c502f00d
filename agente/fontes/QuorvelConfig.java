import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;
import java.util.Set;
import org.lwjgl.input.Keyboard;

/**
 * The agent's settings: quorvel/config.properties in the game folder, shared with the launcher.
 * Each side keeps the keys it does not know; the launcher's changes are seen by polling the
 * file's modification time. Readers run without the lock on the render thread: every field is
 * volatile and replaced whole.
 */
public final class QuorvelConfig {
    private QuorvelConfig() {
    }

    // clang-format off
    public static final String[] MODULOS = {
        "armadura", "pocoes", "keystrokes", "cps", "fps", "ping", "sprint", "tremor", "coords", "bussola",
        "autoclick", "zoom", "brilho", "sem_nevoa", "sem_chuva", "fov_fixo", "sprint_auto", "agachar", "andar_auto",
        "animacoes", "desfoque", "mipmap", "luz_dinamica", "ceu", "agua_limpa", "itens_deitados", "grama", "cor",
        "capas", "vinheta", "contorno", "placar_limpo", "chat_compacto", "mira", "skins", "combo", "alcance",
        "saturacao", "contador_itens", "cor_dano", "freelook", "nomes", "dicas_rolagem", "mouse_bruto",
        "capa_fisica", "folhas", "particulas", "sem_particulas", "avisos", "ping_tab", "mencao", "cabecas_chat",
        "arrastar_shift", "andar_inventario", "fps_suave", "lagometro", "itens_rapidos", "sombras", "anim_agua",
        "anim_lava", "anim_fogo", "anim_portal",
    };
    public static final String[] NOMES = {
        "Armadura", "Pocoes", "Keystrokes", "CPS", "FPS", "Ping", "Sprint", "Sem tremor", "Coordenadas", "Bussola",
        "Auto click", "Zoom", "Brilho maximo", "Sem nevoa", "Sem chuva/neve", "FOV fixo", "Sprint automatico",
        "Agachar fixo", "Andar automatico", "Animacoes", "Desfoque nos menus", "Textura de longe", "Luz dinamica",
        "Ceu mais bonito", "Agua limpa", "Itens deitados", "Grama melhor", "Cor e contraste", "Capas e asas",
        "Aviso de vida baixa", "Contorno do bloco", "Placar sem numeros", "Chat compacto", "Mira propria",
        "Skins do launcher", "Combo", "Alcance do golpe", "Saciedade", "Contador de itens", "Cor do dano", "Freelook",
        "Nomes com fundo", "Dicas com rolagem", "Mouse sem atraso", "Capa com fisica", "Folhas caindo",
        "Particulas ajustadas", "Sem particulas", "Avisos", "Ping no Tab", "Mencao no chat", "Cabeca no chat",
        "Arrastar com Shift", "Andar no inventario", "FPS suave", "Lagometro", "Itens rapidos", "Sombras",
        "Agua animada", "Lava animada", "Fogo animado", "Portal animado",
    };
    // clang-format on
    /** Default state of each module, by index. */
    public static final boolean[] PADRAO = padroes(8, 10, 14, 15, 33, 37, 43, 47, 49, 54, 55, 56);
    public static final Set<String> SEMPRE =
            Collections.unmodifiableSet(new HashSet<String>(java.util.Arrays.asList("capas", "skins")));
    public static final Set<String> APOSENTADOS = Collections.singleton("ping_tab");

    public static final int PADROES = 4;
    public static final int AUTO_MIN = 1;
    public static final int AUTO_MAX = 10000;
    /** Right Shift opens the settings screen; not stored. */
    public static final int teclaConfig = 54;

    // ligado is asked many times per frame: an index by key and per-index flags, no allocation.
    private static final Map<String, Integer> INDICE = new HashMap<String, Integer>();
    private static final boolean[] FIXO_LIGADO = new boolean[MODULOS.length];
    private static final boolean[] FIXO_DESLIGADO = new boolean[MODULOS.length];

    static {
        for (int i = 0; i < MODULOS.length; i++) {
            INDICE.put(MODULOS[i], i);
            FIXO_LIGADO[i] = SEMPRE.contains(MODULOS[i]);
            FIXO_DESLIGADO[i] = APOSENTADOS.contains(MODULOS[i]);
        }
    }

    // clang-format off
    private static final String[] EXATAS = {
        "servidor", "zoom.tecla", "brilho.tecla", "agachar.tecla", "andar.tecla", "freelook.tecla", "placar.tecla",
        "entidades.distancia", "npcs.distancia", "blocos.distancia", "nomes.distancia", "hologramas.distancia",
        "video.anisotropico", "video.antialias", "padroes", "cor.intensidade", "contorno.cor", "mira.estilo",
        "mira.cor", "dano.cor", "particulas.tamanho", "particulas.cor",
    };
    // clang-format on
    private static final String[] PREFIXOS = {"modulo.", "macro.", "autoclick.", "hud."};
    static final String COMENTARIO = "QuorvelCliente (gravado pelo jogo). O launcher le este arquivo.";

    private static volatile boolean[] ligado = PADRAO.clone();
    public static volatile int proibidoPeloServidor;
    private static volatile Set<String> proibidosNomes = Collections.emptySet();
    private static volatile boolean[] proibidoPorNome = new boolean[MODULOS.length];

    public static volatile int distEntidades = 0;
    public static volatile int distNpcs = 32;
    public static volatile int distBlocos = 48;
    public static volatile int distNomes = 0;
    public static volatile int distHologramas = 48;
    public static volatile int anisotropico = 0;
    public static volatile int antialias = 4;
    public static volatile int corIntensidade = 1;
    public static volatile int contornoCor = 0;
    public static volatile int miraEstilo = 1;
    public static volatile int miraCor = 1;
    public static volatile int danoCor = 2;
    public static volatile int particulasEscala = 2;
    public static volatile int particulasCor = 0;
    public static volatile int padroesLidos = 0;
    public static volatile String servidor = "";
    public static volatile int zoomTecla = 46;
    public static volatile int brilhoTecla = 34;
    public static volatile int agacharTecla = 47;
    public static volatile int freelookTecla = 19;
    public static volatile int andarTecla = 48;
    public static volatile int placarTecla = 25;
    public static volatile int autoTecla = -1;
    public static volatile int autoMouse = -1;
    public static volatile int autoBotao = 0;
    public static volatile int autoIntervalo = 100;
    private static volatile List<Macro> macros = Collections.emptyList();
    private static volatile Map<String, float[]> hud = Collections.emptyMap();
    private static volatile Map<String, String> extras = Collections.emptyMap();

    private static volatile File arquivo;
    private static volatile long lidoEm = -1;
    // Set while the file could not be read whole: a save now would drop what was not read.
    private static volatile boolean leituraFalhou;
    /** Why the last save wrote nothing, for the settings screen; null after a save that held. */
    public static volatile String falhaAoSalvar;
    static final String ARQUIVO_ILEGIVEL =
            "config.properties esta ilegivel: nada foi salvo. Corrija ou apague o arquivo e reabra o jogo.";
    private static volatile long conferidoEm;
    public static volatile boolean aplicarPadroesVideo;
    public static volatile boolean aplicarNuvens;

    /** One macro: the key that sends it and the chat command. */
    public static final class Macro {
        public final int tecla;
        public final String nomeTecla;
        public final String comando;

        public Macro(int tecla, String nomeTecla, String comando) {
            this.tecla = tecla;
            this.nomeTecla = nomeTecla;
            this.comando = comando;
        }
    }

    private static boolean[] padroes(int... desligados) {
        boolean[] p = new boolean[62];
        java.util.Arrays.fill(p, true);
        for (int i : desligados) p[i] = false;
        return p;
    }

    /** The first call fixes the file (quorvel/config.properties in the folder) and reads it. */
    public static synchronized void iniciar(File pasta) {
        if (arquivo != null) return;
        File quorvel = pasta == null ? new File("quorvel") : new File(pasta, "quorvel");
        arquivo = new File(quorvel, "config.properties");
        reler();
    }

    /** The agent folder of the files shared with the launcher (relative until iniciar ran). */
    static File pasta() {
        File f = arquivo;
        return f == null ? new File("quorvel") : f.getParentFile();
    }

    /** The poll: at most every 2 s, a read when the file's modification time changed. */
    public static void talvezReler() {
        talvezReler(System.currentTimeMillis());
    }

    static void talvezReler(long agora) {
        File f = arquivo;
        if (f == null || agora - conferidoEm < 2000) return;
        conferidoEm = agora;
        if (f.lastModified() != lidoEm) reler();
    }

    public static boolean ligado(String chave) {
        Integer i = INDICE.get(chave);
        if (i == null) return false;
        int n = i;
        if (FIXO_LIGADO[n]) return true;
        if (FIXO_DESLIGADO[n]) return false;
        return ligado[n] && !proibido(n);
    }

    public static boolean escolhido(String chave) {
        Integer i = INDICE.get(chave);
        if (i == null) return false;
        int n = i;
        if (FIXO_LIGADO[n]) return true;
        return !FIXO_DESLIGADO[n] && ligado[n];
    }

    public static boolean proibidoAqui(String chave) {
        Integer i = INDICE.get(chave);
        return i != null && proibido(i);
    }

    private static boolean proibido(int i) {
        return (i < 32 && (proibidoPeloServidor >>> i & 1) != 0) || proibidoPorNome[i];
    }

    public static void proibirPeloServidor(int mascara) {
        proibidoPeloServidor = mascara;
    }

    public static void proibirPorNome(String nomes) {
        Set<String> s = new HashSet<String>();
        boolean[] porIndice = new boolean[MODULOS.length];
        if (nomes != null) {
            for (String n : nomes.split(",")) {
                String k = n.trim().toLowerCase(Locale.ROOT);
                if (k.isEmpty()) continue;
                s.add(k);
                Integer i = INDICE.get(k);
                if (i != null) porIndice[i] = true;
            }
        }
        proibidosNomes = Collections.unmodifiableSet(s);
        proibidoPorNome = porIndice;
    }

    static Set<String> proibidosNomes() {
        return proibidosNomes;
    }

    /** Camera shake when hurt is skipped while "Sem tremor" is on. */
    public static boolean semTremor() {
        return ligado("tremor");
    }

    public static float[] hudPos(String bloco) {
        float[] p = hud.get(bloco);
        return p == null ? null : p.clone();
    }

    /** The saved positions themselves, read-only, for the per-frame reads of the HUD. */
    static Map<String, float[]> hud() {
        return hud;
    }

    public static List<Macro> macros() {
        return macros;
    }

    public static String nomeTeclaAuto() {
        if (autoMouse >= 0) return "MOUSE" + (autoMouse + 1);
        String n = autoTecla > 0 ? Keyboard.getKeyName(autoTecla) : null;
        return n == null ? "" : n;
    }

    public static synchronized void definirModulo(String chave, boolean sim) {
        Integer i = INDICE.get(chave);
        boolean[] antes = ligado;
        if (i != null) {
            boolean[] novo = antes.clone();
            novo[i] = sim;
            ligado = novo;
        }
        // Not written: the switch stays as the file has it, not as if the change had held.
        if (!salvar()) ligado = antes;
    }

    public static synchronized void definirInterface(int contorno, int estilo, int cor) {
        contornoCor = limitar(contorno, 0, 6);
        miraEstilo = limitar(estilo, 0, 3);
        miraCor = limitar(cor, 0, 6);
        salvar();
    }

    public static synchronized void definirCorDano(int cor) {
        danoCor = limitar(cor, 0, 6);
        salvar();
    }

    public static synchronized void definirMacros(List<Macro> lista) {
        macros = Collections.unmodifiableList(new ArrayList<Macro>(lista));
        salvar();
    }

    public static synchronized void definirAutoClick(int tecla, int botaoMouse, int lado, int intervalo) {
        autoTecla = tecla;
        autoMouse = botaoMouse;
        autoBotao = lado;
        autoIntervalo = limitar(intervalo, AUTO_MIN, AUTO_MAX);
        salvar();
    }

    public static synchronized void definirHud(Map<String, float[]> posicoes) {
        Map<String, float[]> m = new LinkedHashMap<String, float[]>();
        for (Map.Entry<String, float[]> e : posicoes.entrySet()) m.put(e.getKey(), e.getValue().clone());
        hud = Collections.unmodifiableMap(m);
        salvar();
    }

    static synchronized void reler() {
        File f = arquivo;
        Properties p = new Properties();
        if (f.exists()) {
            long hora = f.lastModified();
            try {
                carregar(f, p);
                leituraFalhou = false;
                falhaAoSalvar = null;
                lidoEm = hora;
            } catch (Exception e) {
                naoLido(hora, e);
            }
        } else {
            leituraFalhou = false;
        }
        boolean[] mods = new boolean[MODULOS.length];
        for (int i = 0; i < MODULOS.length; i++) {
            String v = p.getProperty("modulo." + MODULOS[i]);
            mods[i] = v == null ? PADRAO[i] : v.equals("1") || v.equalsIgnoreCase("true");
        }
        ligado = mods;
        lerMacros(p);
        lerAutoClick(p);
        String s = p.getProperty("servidor");
        servidor = s == null ? "" : s.trim();
        zoomTecla = tecla(p, "zoom.tecla", 46);
        brilhoTecla = tecla(p, "brilho.tecla", 34);
        agacharTecla = tecla(p, "agachar.tecla", 47);
        freelookTecla = tecla(p, "freelook.tecla", 19);
        andarTecla = tecla(p, "andar.tecla", 48);
        placarTecla = tecla(p, "placar.tecla", 25);
        distEntidades = numero(p, "entidades.distancia", 0, 0, 512);
        distNpcs = numero(p, "npcs.distancia", 32, 0, 128);
        distBlocos = numero(p, "blocos.distancia", 48, 0, 256);
        distNomes = numero(p, "nomes.distancia", 0, 0, 64);
        distHologramas = numero(p, "hologramas.distancia", 48, 8, 64);
        anisotropico = numero(p, "video.anisotropico", 0, 0, 16);
        int aa = numero(p, "video.antialias", 4, 0, 8);
        antialias = aa >= 8 ? 8 : aa >= 4 ? 4 : aa >= 2 ? 2 : 0;
        corIntensidade = numero(p, "cor.intensidade", 1, 1, 3);
        contornoCor = numero(p, "contorno.cor", 0, 0, 6);
        miraEstilo = numero(p, "mira.estilo", 1, 0, 3);
        miraCor = numero(p, "mira.cor", 1, 0, 6);
        danoCor = numero(p, "dano.cor", 2, 0, 6);
        particulasEscala = numero(p, "particulas.tamanho", 2, 0, 5);
        particulasCor = numero(p, "particulas.cor", 0, 0, 7);
        padroesLidos = numero(p, "padroes", 0, 0, 1000);
        lerHud(p);
        extras = Collections.unmodifiableMap(desconhecidas(p));
        migrar();
    }

    // Until a read succeeds nothing is written; the same bytes would fail again, so the poll
    // reads next when the file changes.
    private static void naoLido(long hora, Exception e) {
        leituraFalhou = true;
        lidoEm = hora;
        System.err.println("[QuorvelCliente] config invalida, nada sera gravado ate o arquivo ser lido inteiro: " + e);
    }

    private static void carregar(File f, Properties p) throws Exception {
        InputStream in = null;
        try {
            in = new FileInputStream(f);
            p.load(in);
        } finally {
            fechar(in);
        }
    }

    /** The keys of the file as it is now that this store does not know. */
    private static Map<String, String> desconhecidas(Properties p) {
        Map<String, String> resto = new HashMap<String, String>();
        for (String k : p.stringPropertyNames()) {
            if (!conhecida(k)) resto.put(k, p.getProperty(k));
        }
        return resto;
    }

    private static void migrar() {
        if (padroesLidos >= PADROES || arquivo == null || leituraFalhou) return;
        if (padroesLidos < 2) {
            boolean[] novo = ligado.clone();
            novo[INDICE.get("sem_nevoa")] = true;
            ligado = novo;
            aplicarPadroesVideo = true;
        }
        if (padroesLidos < 3) aplicarNuvens = true;
        if (distEntidades == 0) distEntidades = 64;
        padroesLidos = PADROES;
        salvar();
    }

    private static boolean conhecida(String k) {
        for (String p : PREFIXOS) {
            if (k.startsWith(p)) return true;
        }
        for (String e : EXATAS) {
            if (k.equals(e)) return true;
        }
        return false;
    }

    private static void lerMacros(Properties p) {
        List<Macro> lista = new ArrayList<Macro>();
        for (int n = 1; n <= 40; n++) {
            String t = p.getProperty("macro." + n + ".tecla");
            String c = p.getProperty("macro." + n + ".comando");
            if (t == null || c == null || c.trim().isEmpty()) continue;
            String nome = t.trim().toUpperCase(Locale.ROOT);
            int codigo = Keyboard.getKeyIndex(nome);
            if (codigo == 0) continue;
            lista.add(new Macro(codigo, nome, cortar(c.trim(), 100)));
        }
        macros = Collections.unmodifiableList(lista);
    }

    private static void lerAutoClick(Properties p) {
        int tecla = -1;
        int mouse = -1;
        String t = p.getProperty("autoclick.tecla");
        if (t != null) {
            String nome = t.trim().toUpperCase(Locale.ROOT);
            if (nome.equals("MOUSE3")) mouse = 2;
            else if (nome.equals("MOUSE4")) mouse = 3;
            else if (nome.equals("MOUSE5")) mouse = 4;
            else if (!nome.isEmpty() && Keyboard.getKeyIndex(nome) != 0) tecla = Keyboard.getKeyIndex(nome);
        }
        autoTecla = tecla;
        autoMouse = mouse;
        String b = p.getProperty("autoclick.botao");
        autoBotao = b != null && b.trim().equalsIgnoreCase("dir") ? 1 : 0;
        autoIntervalo = numero(p, "autoclick.intervalo", 100, AUTO_MIN, AUTO_MAX);
    }

    private static void lerHud(Properties p) {
        Map<String, float[]> m = new LinkedHashMap<String, float[]>();
        for (String k : p.stringPropertyNames()) {
            if (!k.startsWith("hud.") || k.length() == 4) continue;
            String[] partes = p.getProperty(k).split(",", -1);
            if (partes.length != 3) continue;
            float[] v = new float[3];
            try {
                for (int i = 0; i < 3; i++) {
                    v[i] = Float.parseFloat(partes[i].trim());
                    if (Float.isNaN(v[i]) || Float.isInfinite(v[i])) throw new NumberFormatException(partes[i]);
                }
            } catch (NumberFormatException e) {
                continue;
            }
            v[0] = Math.max(0f, Math.min(1f, v[0]));
            v[1] = Math.max(0f, Math.min(1f, v[1]));
            v[2] = Math.max(0.5f, Math.min(2.5f, v[2]));
            m.put(k.substring(4), v);
        }
        hud = Collections.unmodifiableMap(m);
    }

    private static int tecla(Properties p, String chave, int padrao) {
        String v = p.getProperty(chave);
        if (v == null) return padrao;
        int c = Keyboard.getKeyIndex(v.trim().toUpperCase(Locale.ROOT));
        return c == 0 ? padrao : c;
    }

    private static int numero(Properties p, String chave, int padrao, int min, int max) {
        String v = p.getProperty(chave);
        if (v == null) return padrao;
        try {
            // Any whole number is clamped, also one far beyond the int range.
            java.math.BigInteger n = new java.math.BigInteger(v.trim());
            if (n.compareTo(java.math.BigInteger.valueOf(min)) < 0) return min;
            if (n.compareTo(java.math.BigInteger.valueOf(max)) > 0) return max;
            return n.intValue();
        } catch (NumberFormatException e) {
            return padrao;
        }
    }

    /** At most n characters, never half of a surrogate pair. */
    static String cortar(String t, int n) {
        if (t.length() <= n) return t;
        return t.substring(0, Character.isHighSurrogate(t.charAt(n - 1)) ? n - 1 : n);
    }

    private static int limitar(int v, int min, int max) {
        return Math.max(min, Math.min(max, v));
    }

    /** Writes the file whole: through a temporary file beside it and a rename, so the launcher never reads half of it. */
    /** False when the settings could not be written; the settings screen then says why. */
    public static synchronized boolean salvar() {
        File f = arquivo;
        // Not started on a folder: memory is the whole store, nothing failed.
        if (f == null) return true;
        if (leituraFalhou) {
            falhaAoSalvar = ARQUIVO_ILEGIVEL;
            return false;
        }
        if (f.exists() && f.lastModified() != lidoEm) {
            // Changed since the last read or write: the launcher's own keys as they are now.
            long hora = f.lastModified();
            Properties agora = new Properties();
            try {
                carregar(f, agora);
            } catch (Exception e) {
                naoLido(hora, e);
                falhaAoSalvar = ARQUIVO_ILEGIVEL;
                return false;
            }
            extras = Collections.unmodifiableMap(desconhecidas(agora));
        }
        Properties p = new Properties();
        p.putAll(extras);
        boolean[] mods = ligado;
        for (int i = 0; i < MODULOS.length; i++) p.setProperty("modulo." + MODULOS[i], mods[i] ? "1" : "0");
        int n = 1;
        for (Macro m : macros) {
            p.setProperty("macro." + n + ".tecla", m.nomeTecla);
            p.setProperty("macro." + n + ".comando", m.comando);
            n++;
        }
        String auto = nomeTeclaAuto();
        if (!auto.isEmpty()) p.setProperty("autoclick.tecla", auto);
        p.setProperty("autoclick.botao", autoBotao == 1 ? "dir" : "esq");
        p.setProperty("autoclick.intervalo", Integer.toString(autoIntervalo));
        if (!servidor.isEmpty()) p.setProperty("servidor", servidor);
        nomeDeTecla(p, "zoom.tecla", zoomTecla);
        nomeDeTecla(p, "brilho.tecla", brilhoTecla);
        nomeDeTecla(p, "agachar.tecla", agacharTecla);
        nomeDeTecla(p, "freelook.tecla", freelookTecla);
        nomeDeTecla(p, "andar.tecla", andarTecla);
        nomeDeTecla(p, "placar.tecla", placarTecla);
        int[] valores = {distEntidades, distNpcs, distBlocos, distNomes, distHologramas, anisotropico, antialias,
                corIntensidade, contornoCor, miraEstilo, miraCor, danoCor, particulasEscala, particulasCor};
        String[] chaves = {"entidades.distancia", "npcs.distancia", "blocos.distancia", "nomes.distancia",
                "hologramas.distancia", "video.anisotropico", "video.antialias", "cor.intensidade", "contorno.cor",
                "mira.estilo", "mira.cor", "dano.cor", "particulas.tamanho", "particulas.cor"};
        for (int i = 0; i < chaves.length; i++) p.setProperty(chaves[i], Integer.toString(valores[i]));
        for (Map.Entry<String, float[]> e : hud.entrySet()) {
            float[] v = e.getValue();
            p.setProperty("hud." + e.getKey(), v[0] + "," + v[1] + "," + v[2]);
        }
        p.setProperty("padroes", Integer.toString(padroesLidos));
        File temporario = new File(f.getParentFile(), f.getName() + ".jogo");
        OutputStream out = null;
        try {
            f.getParentFile().mkdirs();
            out = new FileOutputStream(temporario);
            p.store(out, COMENTARIO);
            out.close();
            out = null;
            Files.move(temporario.toPath(), f.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
            lidoEm = f.lastModified();
            falhaAoSalvar = null;
            return true;
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] nao consegui salvar a config: " + e);
            falhaAoSalvar = "Nao consegui gravar config.properties; as mudancas valem so ate fechar o jogo.";
            return false;
        } finally {
            fechar(out);
            temporario.delete();
        }
    }

    private static void nomeDeTecla(Properties p, String chave, int codigo) {
        String n = Keyboard.getKeyName(codigo);
        if (n != null) p.setProperty(chave, n);
    }

    private static void fechar(java.io.Closeable c) {
        if (c == null) return;
        try {
            c.close();
        } catch (Exception e) {
            // nothing left to do
        }
    }

    /** Back to the start state; tests only. */
    static synchronized void zerar() {
        arquivo = null;
        lidoEm = -1;
        leituraFalhou = false;
        falhaAoSalvar = null;
        conferidoEm = 0;
        ligado = PADRAO.clone();
        proibidoPeloServidor = 0;
        proibirPorNome(null);
        macros = Collections.emptyList();
        hud = Collections.emptyMap();
        extras = Collections.emptyMap();
        aplicarPadroesVideo = aplicarNuvens = false;
    }
}
