import java.awt.image.BufferedImage;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** The skins chosen in the launcher: the own one sent to the server, everyone's drawn. */
public final class QuorvelSkins {
    /** Largest own skin file sent. */
    static final int MAX = 12288;
    // What one server may make the agent keep waiting: players, and their bytes together.
    static final int MAX_NOVAS = QuorvelCapas.MAX_JOGADORES;
    static final long MAX_BYTES_NOVOS = 16L << 20;
    static final int MAX_PRONTAS = QuorvelCapas.MAX_JOGADORES;
    static final long POLL_MS = 3000;
    private static final int TEXTURA_2D = 3553;
    private static final byte[] NENHUMA = new byte[0];

    /** Lower-case name to received bytes not yet drawn; empty = the player has no skin of ours. */
    static final Map<String, byte[]> novas = new ConcurrentHashMap<String, byte[]>();
    private static long bytesNovos;
    /** Render thread only. */
    static final Map<String, Skin> prontas = new HashMap<String, Skin>();
    private static final Map<String, String> chaves = new HashMap<String, String>();
    static volatile boolean limparTudo;
    static long lidoEm = -1, conferidoEm;
    static volatile byte[] minha;
    static volatile boolean minhaMudou;
    static bbz original;
    static QuorvelModelo largo, fino;

    private QuorvelSkins() {
    }

    static final class Skin {
        final int textura;
        final boolean moderna, fina;

        Skin(int textura, boolean moderna, boolean fina) {
            this.textura = textura;
            this.moderna = moderna;
            this.fina = fina;
        }
    }

    static File arquivo() {
        return new File(QuorvelConfig.pasta(), "skin.png");
    }

    /** Message 97: bytes, or null for a player without a skin of ours. */
    public static void recebida(String jogador, byte[] png) {
        if (jogador == null || jogador.isEmpty() || jogador.length() > QuorvelCapas.MAX_NOME) return;
        byte[] b = png == null ? NENHUMA : png;
        String chave = jogador.toLowerCase(Locale.ROOT);
        synchronized (novas) {
            byte[] velha = novas.get(chave);
            long depois = bytesNovos + b.length - (velha == null ? 0 : velha.length);
            if ((velha == null && novas.size() >= MAX_NOVAS) || depois > MAX_BYTES_NOVOS) return;
            novas.put(chave, b);
            bytesNovos = depois;
        }
    }

    private static byte[] tirar(String chave) {
        synchronized (novas) {
            byte[] b = novas.remove(chave);
            if (b != null) bytesNovos -= b.length;
            return b;
        }
    }

    /** On each new connection: everyone else's skins go; the own one stays. */
    public static void limpar() {
        synchronized (novas) {
            novas.clear();
            bytesNovos = 0;
        }
        limparTudo = true;
    }

    /** On each new connection: the own skin file read now and sent to the network's own server. */
    public static void aoConectar(Minecraft mc) {
        conferirArquivo(true);
        byte[] b = minha;
        if (b == null || b.length < 1 || b.length > MAX || !QuorvelCanal.nossoServidor()) return;
        try {
            QuorvelCanal.enviar(mc, QuorvelCanal.mensagem(96, b));
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] skin: " + e);
        }
    }

    /** The own skin.png, when its modification time changed; forced or at most every 3 s. */
    static void conferirArquivo(boolean forcado) {
        long agora = System.currentTimeMillis();
        if (!forcado && agora - conferidoEm < POLL_MS) return;
        conferidoEm = agora;
        File f = arquivo();
        long t = f.lastModified();
        if (t == lidoEm) return;
        lidoEm = t;
        byte[] b = null;
        if (t != 0) {
            try (InputStream in = new FileInputStream(f)) {
                b = QuorvelPng.ate(in, MAX);
            } catch (Exception e) {
                b = null;
            }
        }
        minha = b;
        minhaMudou = true;
    }

    private static String proprio(Minecraft mc) {
        bdv j = mc == null ? null : mc.g;
        String nome = j == null ? null : j.bS;
        return nome == null ? null : chave(nome);
    }

    // Names in lower case without a new text per player and frame (render thread).
    private static String chave(String nome) {
        String c = chaves.get(nome);
        if (c == null) {
            if (chaves.size() >= MAX_PRONTAS) chaves.clear();
            c = nome.toLowerCase(Locale.ROOT);
            chaves.put(nome, c);
        }
        return c;
    }

    /** The player's skin, turning waiting bytes into a texture first (render thread); null when none. */
    static Skin skinDe(Minecraft mc, String nome) {
        String chave = chave(nome);
        String meu = proprio(mc);
        if (limparTudo) {
            limparTudo = false;
            Skin minhaSkin = meu == null ? null : prontas.remove(meu);
            for (Skin s : prontas.values()) mc.p.a(s.textura);
            prontas.clear();
            if (minhaSkin != null) prontas.put(meu, minhaSkin);
        }
        byte[] b = null;
        if (chave.equals(meu)) {
            conferirArquivo(false);
            if (minhaMudou) {
                minhaMudou = false;
                b = minha;
                if (b == null) b = NENHUMA;
            }
        } else {
            b = tirar(chave);
        }
        if (b != null) {
            Skin velha = prontas.remove(chave);
            if (velha != null) mc.p.a(velha.textura);
            if (b.length > 0 && prontas.size() < MAX_PRONTAS) {
                try {
                    Skin s = subir(mc.p, b);
                    if (s != null) prontas.put(chave, s);
                } catch (Exception e) {
                    System.err.println("[QuorvelCliente] skin de " + nome + ": " + e);
                }
            }
        }
        return prontas.get(chave);
    }

    private static Skin subir(bge gestor, byte[] b) throws IOException {
        if (!QuorvelPng.skinAceitavel(b)) return null;
        BufferedImage img = QuorvelPng.ler(b);
        BufferedImage pronta = preparar(img);
        if (pronta == null) return null;
        boolean moderna = pronta.getHeight() == 64;
        return new Skin(gestor.a(pronta), moderna, moderna && fina(img));
    }

    /** Slim arms: the two pixels a 4-wide arm uses and a 3-wide one leaves out are transparent. */
    static boolean fina(BufferedImage img) {
        return img.getHeight() == 64 && img.getRGB(54, 20) >>> 24 == 0 && img.getRGB(55, 31) >>> 24 == 0;
    }

    /** A 64 x 32 or 64 x 64 copy with the base layer made opaque; null for other sizes. */
    static BufferedImage preparar(BufferedImage img) {
        int w = img.getWidth(), h = img.getHeight();
        if (w != 64 || (h != 32 && h != 64)) return null;
        int[] px = img.getRGB(0, 0, w, h, null, 0, w);
        opaco(px, 0, 32, 0, 16);
        opaco(px, 0, 64, 16, 32);
        if (h == 64) opaco(px, 16, 48, 48, 64);
        BufferedImage nova = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        nova.setRGB(0, 0, w, h, px, 0, w);
        return nova;
    }

    private static void opaco(int[] px, int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) px[y * 64 + x] |= 0xFF000000;
        }
    }

    private static Skin daVez(sq jogador) {
        String nome = jogador == null ? null : jogador.bS;
        if (nome == null || nome.isEmpty() || !QuorvelConfig.ligado("skins")) return null;
        return skinDe(Minecraft.x(), nome);
    }

    /** Hook 17, after the player texture bind: ours instead, when the player has one. */
    public static boolean textura(boolean doJogo, sq jogador) {
        try {
            Skin s = daVez(jogador);
            if (s == null) return doJogo;
            GL11.glBindTexture(TEXTURA_2D, s.textura);
            QuorvelHolo.texturaVelha(Minecraft.x().p);
            return true;
        } catch (Throwable t) {
            return doJogo;
        }
    }

    /** Hook 18: the model for a 64 x 64 skin (slim or wide arms), else the game's. */
    public static bbz modelo(sq jogador, bbz atual) {
        if (atual != null && !(atual instanceof QuorvelModelo)) original = atual;
        if (original == null) return atual;
        try {
            Skin s = daVez(jogador);
            if (s == null || !s.moderna) return original;
            if (s.fina) {
                if (fino == null) fino = new QuorvelModelo(true);
                return fino;
            }
            if (largo == null) largo = new QuorvelModelo(false);
            return largo;
        } catch (Throwable t) {
            return original;
        }
    }

    /** Hook 19: the first-person hand takes the own skin. */
    public static int texturaMao(int textura) {
        try {
            Minecraft mc = Minecraft.x();
            Skin s = mc == null ? null : daVez(mc.g);
            return s == null ? textura : s.textura;
        } catch (Throwable t) {
            return textura;
        }
    }

    /** The chat head: texture and its height (64 or 32), or null for the game's own. */
    public static int[] cabeca(Minecraft mc, String jogador) {
        try {
            if (jogador == null || jogador.isEmpty() || !QuorvelConfig.ligado("skins")) return null;
            Skin s = skinDe(mc, jogador);
            return s == null ? null : new int[] {s.textura, s.moderna ? 64 : 32};
        } catch (Throwable t) {
            return null;
        }
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        limpar();
        prontas.clear();
        chaves.clear();
        limparTudo = false;
        lidoEm = -1;
        conferidoEm = 0;
        minha = null;
        minhaMudou = false;
        original = null;
        largo = fino = null;
    }
}
