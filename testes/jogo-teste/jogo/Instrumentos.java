import java.lang.reflect.Field;
import java.net.HttpURLConnection;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.WeakHashMap;

/**
 * What the tests set on the test game's objects and read back beyond the client's own members,
 * kept beside each object: the game classes hold only fields and methods the real client has.
 */
public final class Instrumentos {
    private Instrumentos() {
    }

    /** One record per object, made on first use; identity keys (the game classes keep Object's equals). */
    private static final class Tabela<K, V> {
        private final Map<K, V> por = new WeakHashMap<K, V>();
        private final Class<? extends V> tipo;

        Tabela(Class<? extends V> tipo) {
            this.tipo = tipo;
        }

        synchronized V de(K dono) {
            V v = por.get(dono);
            if (v == null) {
                try {
                    v = tipo.getDeclaredConstructor().newInstance();
                } catch (ReflectiveOperationException e) {
                    throw new IllegalStateException(e);
                }
                por.put(dono, v);
            }
            return v;
        }
    }

    /** The world: blocks by position (air where none) and one brightness everywhere. */
    public static final class Mundo {
        public final Map<Long, Integer> blocos = new HashMap<Long, Integer>();
        public float brilho = 0.8F;

        public void por(int x, int y, int z, int id) {
            blocos.put(posicao(x, y, z), id);
        }

        public int bloco(int x, int y, int z) {
            Integer id = blocos.get(posicao(x, y, z));
            return id == null ? 0 : id;
        }

        private static long posicao(int x, int y, int z) {
            return (long) x << 40 | (y & 0xFFFFFL) << 20 | (z & 0xFFFFFL);
        }
    }

    /** What the world effects ask a block. */
    public static final class Bloco {
        public boolean opaco = true;
        public int tipo;
        public int cor = 0x48B518;
        public lx icone;
    }

    /** The entity flags the game keeps in its data watcher. */
    public static final class Entidade {
        public boolean invisivel, agachado, correndo, queimando;
    }

    /** A living entity's potion effects and held item. */
    public static final class Vivo {
        public java.util.List<ml> efeitos = new ArrayList<ml>();
        public wm naMao;
    }

    /** A dropped item's stack. */
    public static final class Solto {
        public wm item;
    }

    /** An item stack's life when not the usual 200. */
    public static final class Pilha {
        public int maximo;
    }

    /** The player controller's game mode. */
    public static final class Controle {
        public boolean sobrevivencia = true;
    }

    /** The texture manager's next id (recording tier) and the last texture bound by name. */
    public static final class Texturas {
        public int proxima = 100;
        public String porNome;
    }

    /** The image download's connection, handed in by the test. */
    public static final class Download {
        public HttpURLConnection conexao;
    }

    /** What the world renderer draws: one entity and one tile entity. */
    public static final class Cena {
        public final bgy entidades = new bgy();
        public final bjd blocos = new bjd();
        public final mp entidade = new mp();
        public final aqp bloco = new aqp();
    }

    private static final Tabela<aab, Mundo> MUNDOS = new Tabela<aab, Mundo>(Mundo.class);
    private static final Tabela<apa, Bloco> BLOCOS = new Tabela<apa, Bloco>(Bloco.class);
    private static final Tabela<mp, Entidade> ENTIDADES = new Tabela<mp, Entidade>(Entidade.class);
    private static final Tabela<ng, Vivo> VIVOS = new Tabela<ng, Vivo>(Vivo.class);
    private static final Tabela<rh, Solto> SOLTOS = new Tabela<rh, Solto>(Solto.class);
    private static final Tabela<wm, Pilha> PILHAS = new Tabela<wm, Pilha>(Pilha.class);
    private static final Tabela<bdr, Controle> CONTROLES = new Tabela<bdr, Controle>(Controle.class);
    private static final Tabela<bge, Texturas> TEXTURAS = new Tabela<bge, Texturas>(Texturas.class);
    private static final Tabela<bfv, Download> DOWNLOADS = new Tabela<bfv, Download>(Download.class);
    private static final Tabela<bfy, Cena> CENAS = new Tabela<bfy, Cena>(Cena.class);
    private static final Tabela<Object, Lista> LISTAS = new Tabela<Object, Lista>(Lista.class);
    private static final Tabela<Object, Unico> UNICOS = new Tabela<Object, Unico>(Unico.class);

    /** A list the agent's threads and the test's may touch at once. */
    public static final class Lista extends java.util.Vector<Object> {
        private static final long serialVersionUID = 1L;
    }

    /** The one object of a kind that an object draws with. */
    public static final class Unico {
        Object valor;
    }

    public static Mundo de(aab mundo) {
        return MUNDOS.de(mundo);
    }

    public static Bloco de(apa bloco) {
        return BLOCOS.de(bloco);
    }

    public static Entidade entidade(mp e) {
        return ENTIDADES.de(e);
    }

    public static Vivo vivo(ng e) {
        return VIVOS.de(e);
    }

    public static Solto de(rh e) {
        return SOLTOS.de(e);
    }

    public static Pilha de(wm pilha) {
        return PILHAS.de(pilha);
    }

    public static Controle de(bdr controle) {
        return CONTROLES.de(controle);
    }

    public static Texturas de(bge texturas) {
        return TEXTURAS.de(texturas);
    }

    public static Download de(bfv download) {
        return DOWNLOADS.de(download);
    }

    public static Cena de(bfy mundo) {
        return CENAS.de(mundo);
    }

    /** The packets the handler queued to send, oldest first. */
    @SuppressWarnings("unchecked")
    public static List<ei> enviados(bdk rede) {
        return (List<ei>) (List<?>) LISTAS.de(rede);
    }

    /** An objective's scores, which the board hands out. */
    @SuppressWarnings("unchecked")
    public static List<arg> pontos(are objetivo) {
        return (List<arg>) (List<?>) LISTAS.de(objetivo);
    }

    /** The one object of a kind an object draws with, made on first use. */
    private static Object unico(Object dono, Class<?> tipo) {
        Unico u = UNICOS.de(dono);
        synchronized (u) {
            try {
                if (u.valor == null) u.valor = tipo.getDeclaredConstructor().newInstance();
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
            return u.valor;
        }
    }

    /** The particle the effect renderer draws. */
    public static bet particula(beu efeitos) {
        return (bet) unico(efeitos, bet.class);
    }

    /** The item renderer's texture manager. */
    public static bge texturas(bfx itens) {
        return (bge) unico(itens, bge.class);
    }

    /** The options a renderer reads. */
    public static avy opcoes(bgz desenho) {
        return (avy) unico(desenho, avy.class);
    }

    /** The font a living renderer writes names with. */
    public static awv fonte(bho desenho) {
        return (awv) unico(desenho, awv.class);
    }

    /** The animated icon of a texture map. */
    public static bil animada(bir mapa) {
        return (bil) unico(mapa, bil.class);
    }

    /** Whether the chat is open. */
    public static final class Chat {
        public boolean aberto;
    }

    private static final Tabela<awh, Chat> CHATS = new Tabela<awh, Chat>(Chat.class);

    public static Chat de(awh chat) {
        return CHATS.de(chat);
    }

    /** A private field of a game object, as the agent reaches it. */
    private static Object privado(Object dono, Class<?> classe, String campo) {
        try {
            Field f = classe.getDeclaredField(campo);
            f.setAccessible(true);
            return f.get(dono);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The chat's lines as drawn, newest first. */
    @SuppressWarnings("unchecked")
    public static List<Object> linhas(awh chat) {
        return (List<Object>) privado(chat, awh.class, "d");
    }

    /** The chat's messages as received, newest first. */
    @SuppressWarnings("unchecked")
    public static List<Object> mensagens(awh chat) {
        return (List<Object>) privado(chat, awh.class, "c");
    }

    /** The texture the manager has bound. */
    public static int ligada(bge texturas) {
        return (Integer) privado(texturas, bge.class, "k");
    }

    /** How the pack list's record names a pack: "bjp" and its file, or the pack itself. */
    public static String nome(bjt pacote) {
        return pacote instanceof bjp ? "bjp " + ((java.io.File) privado(pacote, bjp.class, "a")).getName()
                                     : String.valueOf(pacote);
    }

    /** The scaled screen size, as the game's scaled resolution computes it (automatic scale). */
    public static int escalado(int w, int h, boolean largura) {
        int f = 1;
        while (w / (f + 1) >= 320 && h / (f + 1) >= 240) f++;
        return (largura ? w + f - 1 : h + f - 1) / f;
    }

    /** One part of the biped model: its box and pivot. */
    public static bdi parte(bcd modelo, int tu, int tv, float x, float y, float z, int w, int hh, int dd, float inflar,
            float px, float py, float pz) {
        bdi p = new bdi(modelo, tu, tv);
        p.a(x, y, z, w, hh, dd, inflar);
        p.a(px, py, pz);
        return p;
    }

    /** Draws a tooltip where the game puts it: right of and above the pointer, kept on screen. */
    public static void dica(ayl tela, java.util.List<?> linhas, int x, int y) {
        awv m = tela.m;
        if (m == null) return;
        int w = 0;
        for (Object o : linhas) w = Math.max(w, m.a(String.valueOf(o)));
        int tx = x + 12, ty = y - 12, alto = 8;
        if (linhas.size() > 1) alto += 2 + (linhas.size() - 1) * 10;
        if (tx + w > tela.h) tx -= 28 + w;
        if (ty + alto + 6 > tela.i) ty = tela.i - alto - 6;
        int fundo = 0xF0100010, borda = 0x505000FF, borda2 = 0x5028007F;
        tela.a(tx - 3, ty - 4, tx + w + 3, ty - 3, fundo, fundo);
        tela.a(tx - 3, ty + alto + 3, tx + w + 3, ty + alto + 4, fundo, fundo);
        tela.a(tx - 3, ty - 3, tx + w + 3, ty + alto + 3, fundo, fundo);
        tela.a(tx - 4, ty - 3, tx - 3, ty + alto + 3, fundo, fundo);
        tela.a(tx + w + 3, ty - 3, tx + w + 4, ty + alto + 3, fundo, fundo);
        tela.a(tx - 3, ty - 3 + 1, tx - 3 + 1, ty + alto + 3 - 1, borda, borda2);
        tela.a(tx + w + 2, ty - 3 + 1, tx + w + 3, ty + alto + 3 - 1, borda, borda2);
        tela.a(tx - 3, ty - 3, tx + w + 3, ty - 3 + 1, borda, borda);
        tela.a(tx - 3, ty + alto + 2, tx + w + 3, ty + alto + 3, borda2, borda2);
        for (int n = 0; n < linhas.size(); n++) {
            m.a(String.valueOf(linhas.get(n)), tx, ty, -1);
            ty += n == 0 ? 12 : 10;
        }
    }
}
