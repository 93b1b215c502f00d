import java.awt.image.BufferedImage;
import java.io.File;
import java.io.FileInputStream;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;
import java.util.concurrent.ConcurrentHashMap;
import java.util.regex.Pattern;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** The network's capes and wings, and the wardrobe files the launcher reads. */
public final class QuorvelCapas {
    // What one server may make the agent keep.
    static final int MAX_JOGADORES = 4096;
    static final int MAX_IMAGENS = 512;
    static final int FAIXAS = 16;
    // A player name of the game has at most 16 characters; longer names, and ids far longer than
    // any item's, would only hold memory (4,096 players of 32 KiB each).
    static final int MAX_NOME = 16, MAX_ID = 256;
    private static final Pattern ID_ARQUIVO = Pattern.compile("[a-z0-9_]{1,32}");
    private static final int TEXTURA_2D = 3553, MISTURA = 3042, FACES = 2884, MODELO = 5888, MATRIZ_TEXTURA = 5890;

    static final Map<String, String> vestindo = new ConcurrentHashMap<String, String>();
    static final Map<String, String> asas = new ConcurrentHashMap<String, String>();
    static final Map<String, byte[]> novas = new ConcurrentHashMap<String, byte[]>();
    static final Map<String, Integer> texturas = new HashMap<String, Integer>();
    static final Map<String, Integer> quadros = new HashMap<String, Integer>();
    static volatile boolean limparTexturas;
    static String capaAtual;
    static long visualLido = -1, visualConferido;
    private static final float[] py = new float[FAIXAS + 1], pz = new float[FAIXAS + 1];
    private static final float[] ny = new float[FAIXAS + 1], nz = new float[FAIXAS + 1];

    private QuorvelCapas() {
    }

    static File pasta() {
        return QuorvelConfig.pasta();
    }

    public static void definir(String jogador, String id) {
        por(vestindo, jogador, id);
    }

    public static void definirAsas(String jogador, String id) {
        por(asas, jogador, id);
    }

    private static void por(Map<String, String> mapa, String jogador, String id) {
        if (jogador == null || jogador.isEmpty() || jogador.length() > MAX_NOME) return;
        String chave = jogador.toLowerCase(Locale.ROOT);
        if (id == null || id.isEmpty()) mapa.remove(chave);
        else if (id.length() <= MAX_ID && (mapa.size() < MAX_JOGADORES || mapa.containsKey(chave))) mapa.put(chave, id);
    }

    public static void imagem(String id, byte[] png) {
        if (id == null || png == null) return;
        if (novas.size() >= MAX_IMAGENS && !novas.containsKey(id)) return;
        novas.put(id, png);
        if (!ID_ARQUIVO.matcher(id).matches()) return;
        try {
            File cache = new File(pasta(), "cache-capas");
            cache.mkdirs();
            File novo = new File(cache, id + ".png");
            gravar(novo, png);
            aparar(cache, novo);
        } catch (Exception e) {
            // the launcher only misses a preview
        }
    }

    /** A server sends new ids across connections: the oldest files go beyond MAX_IMAGENS. */
    static void aparar(File cache, File novo) {
        File[] arquivos = cache.listFiles();
        if (arquivos == null || arquivos.length <= MAX_IMAGENS) return;
        final Map<File, Long> horas = new HashMap<File, Long>();
        List<File> velhos = new java.util.ArrayList<File>();
        for (File f : arquivos) {
            if (f.isFile() && !f.equals(novo)) {
                velhos.add(f);
                horas.put(f, f.lastModified());
            }
        }
        java.util.Collections.sort(velhos, new java.util.Comparator<File>() {
            @Override
            public int compare(File a, File b) {
                return Long.compare(horas.get(a), horas.get(b));
            }
        });
        int sobram = velhos.size() + 1;
        for (int i = 0; i < velhos.size() && sobram > MAX_IMAGENS; i++) {
            if (velhos.get(i).delete()) sobram--;
        }
    }

    // Through a temporary name and a rename: the launcher reads these files while the game runs.
    static void gravar(File destino, byte[] dados) throws java.io.IOException {
        File tmp = new File(destino.getParentFile(), destino.getName() + ".tmp");
        Files.write(tmp.toPath(), dados);
        try {
            Files.move(tmp.toPath(), destino.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (java.nio.file.AtomicMoveNotSupportedException e) {
            Files.move(tmp.toPath(), destino.toPath(), StandardCopyOption.REPLACE_EXISTING);
        }
    }

    public static void guardaRoupa(String capa, String asasVestidas, List<String[]> itens) {
        try {
            File f = new File(pasta(), "guarda-roupa.json");
            f.getParentFile().mkdirs();
            gravar(f,
                    textoGuardaRoupa(capa, asasVestidas, itens, System.currentTimeMillis())
                            .getBytes(StandardCharsets.UTF_8));
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] guarda-roupa: " + e);
        }
    }

    static String textoGuardaRoupa(String capa, String asasVestidas, List<String[]> itens, long agora) {
        StringBuilder s = new StringBuilder("{\n");
        s.append("  \"capa\": ").append(json(capa)).append(",\n");
        s.append("  \"asas\": ").append(json(asasVestidas)).append(",\n");
        s.append("  \"atualizado\": ").append(agora).append(",\n");
        s.append("  \"itens\": [");
        for (int i = 0; i < itens.size(); i++) {
            String[] it = itens.get(i);
            s.append(i == 0 ? "\n" : ",\n")
                    .append("    {\"id\": ")
                    .append(json(it[0]))
                    .append(", \"nome\": ")
                    .append(json(it[1]))
                    .append(", \"tipo\": ")
                    .append(json(it[2]))
                    .append('}');
        }
        return s.append("\n  ]\n}\n").toString();
    }

    static String json(String t) {
        StringBuilder s = new StringBuilder("\"");
        if (t != null) {
            for (int i = 0; i < t.length(); i++) {
                char c = t.charAt(i);
                if (c == '"' || c == '\\') s.append('\\').append(c);
                else if (c < 0x20) s.append(' ');
                else if (c > 0x7E) s.append(String.format("\\u%04x", (int) c));
                else s.append(c);
            }
        }
        return s.append('"').toString();
    }

    public static void limpar() {
        vestindo.clear();
        asas.clear();
        novas.clear();
        limparTexturas = true;
    }

    /** On a new connection: the wardrobe's choices are asked for again. */
    public static void aoConectar(Minecraft mc) {
        visualLido = -1;
        conferirVisual(mc, true);
    }

    /** Every frame from the HUD driver: the poll of visual.properties. */
    public static void tique(Minecraft mc) {
        conferirVisual(mc, false);
    }

    static void conferirVisual(Minecraft mc, boolean forcado) {
        long agora = System.currentTimeMillis();
        if (!forcado && agora - visualConferido < 3000) return;
        if (mc == null || mc.g == null || mc.g.a == null) return;
        visualConferido = agora;
        // Requests go to the network's own server only.
        if (!QuorvelCanal.nossoServidor()) return;
        File f = new File(pasta(), "visual.properties");
        long t = f.lastModified();
        if (t == 0 || t == visualLido) return;
        visualLido = t;
        Properties p = new Properties();
        try (InputStream in = new FileInputStream(f)) {
            p.load(in);
        } catch (Exception e) {
            return;
        }
        pedir(mc, 0, p.getProperty("capa"));
        pedir(mc, 1, p.getProperty("asas"));
    }

    private static void pedir(Minecraft mc, int tipo, String id) {
        if (id == null) return;
        try {
            QuorvelCanal.enviar(mc, QuorvelCanal.mensagem(100, tipo, id.trim().toLowerCase(Locale.ROOT)));
        } catch (Exception e) {
            // the next change of the file asks again
        }
    }

    /** Frames of an image: a whole number of half-width frames, else one; at most 64. */
    static int quadros(int largura, int altura) {
        int q = largura / 2;
        if (q > 0 && altura > q && altura % q == 0) return Math.min(64, altura / q);
        return 1;
    }

    /** The texture of an id (render thread), uploading waiting bytes; null when none. */
    static Integer textura(bge gestor, String id) {
        if (limparTexturas) {
            limparTexturas = false;
            for (Integer t : texturas.values()) gestor.a(t.intValue());
            texturas.clear();
            quadros.clear();
        }
        byte[] b = novas.remove(id);
        if (b != null && (texturas.size() < MAX_IMAGENS || texturas.containsKey(id))) {
            BufferedImage img = null;
            try {
                if (QuorvelPng.capaAceitavel(b)) img = QuorvelPng.ler(b);
            } catch (Exception e) {
                img = null;
            }
            if (img != null) {
                Integer velha = texturas.remove(id);
                if (velha != null) gestor.a(velha.intValue());
                texturas.put(id, gestor.a(img));
                quadros.put(id, quadros(img.getWidth(), img.getHeight()));
            }
        }
        return texturas.get(id);
    }

    /** Hook 16: binds the player's network cape; true makes the game draw a cape. */
    public static boolean capa(boolean doJogo, sq jogador) {
        try {
            String nome = jogador == null ? null : jogador.bS;
            if (nome == null || !QuorvelConfig.ligado("capas")) return doJogo;
            capaAtual = null;
            String id = vestindo.get(nome.toLowerCase(Locale.ROOT));
            if (id == null) return doJogo;
            Minecraft mc = Minecraft.x();
            Integer t = textura(mc.p, id);
            if (t == null) return doJogo;
            GL11.glBindTexture(TEXTURA_2D, t.intValue());
            QuorvelHolo.texturaVelha(mc.p);
            capaAtual = id;
            return true;
        } catch (Throwable e) {
            System.err.println("[QuorvelCliente] capa: " + e);
            return doJogo;
        }
    }

    /** Hook 16: the cape drawing, animated and as cloth when asked. */
    public static void desenharCapa(bbz modelo, float escala, sq jogador, float parcial) {
        String id = capaAtual;
        capaAtual = null;
        Integer n = id == null ? null : quadros.get(id);
        int q = n == null ? 1 : n.intValue();
        if (q > 1) {
            GL11.glMatrixMode(MATRIZ_TEXTURA);
            GL11.glPushMatrix();
            GL11.glLoadIdentity();
            GL11.glTranslatef(0, (float) (System.currentTimeMillis() / 125 % q) / q, 0);
            GL11.glScalef(1, 1.0F / q, 1);
            GL11.glMatrixMode(MODELO);
        }
        try {
            boolean feito = false;
            if (jogador != null && QuorvelConfig.ligado("capa_fisica")) {
                try {
                    capaFisica(jogador, parcial, escala);
                    feito = true;
                } catch (Throwable t) {
                    feito = false;
                }
            }
            if (!feito) modelo.c(escala);
        } finally {
            if (q > 1) {
                GL11.glMatrixMode(MATRIZ_TEXTURA);
                GL11.glPopMatrix();
                GL11.glMatrixMode(MODELO);
            }
        }
    }

    /** The cloth's points and normals for a speed and time (fixed arrays, no allocation). */
    static void pontos(float v, float t) {
        float ergue = 70 * v, amplitude = 3 + 22 * v;
        py[0] = pz[0] = 0;
        for (int i = 0; i <= FAIXAS; i++) {
            float f = (float) i / FAIXAS;
            double a = Math.toRadians(ergue * f * f + Math.sin(t * (0.18 + v) - 0.45 * i) * amplitude * f);
            float s = (float) Math.sin(a), c = (float) Math.cos(a);
            ny[i] = -s;
            nz[i] = c;
            if (i < FAIXAS) {
                py[i + 1] = py[i] + c;
                pz[i + 1] = pz[i] + s;
            }
        }
    }

    static float[] pontosY() {
        return py;
    }

    static float[] pontosZ() {
        return pz;
    }

    static void capaFisica(sq j, float parcial, float escala) {
        double dx = j.u - j.r, dz = j.w - j.t;
        float v = (float) Math.min(0.4, Math.sqrt(dx * dx + dz * dz));
        pontos(v, j.ac + parcial);
        bgd t = bgd.a;
        final float x0 = -5, x1 = 5, u = 1 / 64.0F;
        GL11.glPushMatrix();
        try {
            GL11.glScalef(escala, escala, escala);
            t.b();
            for (int i = 0; i < FAIXAS; i++) {
                float r0 = (1 + i) / 32.0F, r1 = (2 + i) / 32.0F;
                float fy0 = py[i], fz0 = pz[i], fy1 = py[i + 1], fz1 = pz[i + 1];
                float by0 = fy0 - ny[i], bz0 = fz0 - nz[i], by1 = fy1 - ny[i + 1], bz1 = fz1 - nz[i + 1];
                t.b(0, -ny[i], -nz[i]);
                t.a(x1, by0, bz0, 11 * u, r0);
                t.a(x0, by0, bz0, u, r0);
                t.a(x0, by1, bz1, u, r1);
                t.a(x1, by1, bz1, 11 * u, r1);
                t.b(0, ny[i], nz[i]);
                t.a(x0, fy0, fz0, 22 * u, r0);
                t.a(x1, fy0, fz0, 12 * u, r0);
                t.a(x1, fy1, fz1, 12 * u, r1);
                t.a(x0, fy1, fz1, 22 * u, r1);
                t.b(1, 0, 0);
                t.a(x1, fy0, fz0, 12 * u, r0);
                t.a(x1, by0, bz0, 11 * u, r0);
                t.a(x1, by1, bz1, 11 * u, r1);
                t.a(x1, fy1, fz1, 12 * u, r1);
                t.b(-1, 0, 0);
                t.a(x0, by0, bz0, u, r0);
                t.a(x0, fy0, fz0, 0, r0);
                t.a(x0, fy1, fz1, 0, r1);
                t.a(x0, by1, bz1, u, r1);
            }
            int f = FAIXAS;
            t.b(0, -1, 0);
            t.a(x1, py[0], pz[0], 11 * u, 0);
            t.a(x0, py[0], pz[0], u, 0);
            t.a(x0, py[0] - ny[0], pz[0] - nz[0], u, 1 / 32.0F);
            t.a(x1, py[0] - ny[0], pz[0] - nz[0], 11 * u, 1 / 32.0F);
            t.b(0, 1, 0);
            t.a(x1, py[f] - ny[f], pz[f] - nz[f], 21 * u, 1 / 32.0F);
            t.a(x0, py[f] - ny[f], pz[f] - nz[f], 11 * u, 1 / 32.0F);
            t.a(x0, py[f], pz[f], 11 * u, 0);
            t.a(x1, py[f], pz[f], 21 * u, 0);
            t.a();
        } finally {
            GL11.glPopMatrix();
        }
    }

    /** Hook 16, before each return: the player's wings. */
    public static void asas(sq j, float parcial) {
        try {
            String nome = j == null ? null : j.bS;
            if (nome == null || !QuorvelConfig.ligado("capas") || j.ai()) return;
            String id = asas.get(nome.toLowerCase(Locale.ROOT));
            if (id == null) return;
            Minecraft mc = Minecraft.x();
            Integer textura = textura(mc.p, id);
            if (textura == null) return;
            boolean voando = j.ce.b, noAr = !j.F && !voando;
            float t = j.ac + parcial;
            float ritmo = voando ? 0.35F : noAr ? 0.25F : 0.09F;
            float base = voando ? 18 : j.ah() ? 12 : 0;
            float bate = (float) Math.sin(t * ritmo) * (voando || noAr ? 22 : 8);
            GL11.glBindTexture(TEXTURA_2D, textura.intValue());
            QuorvelHolo.texturaVelha(mc.p);
            GL11.glPushMatrix();
            try {
                if (j.ag()) {
                    GL11.glTranslatef(0, 0.2F, 0);
                    GL11.glRotatef(28.6F, 1, 0, 0);
                }
                GL11.glTranslatef(0, 0.1F, 0.15F);
                GL11.glDisable(FACES);
                GL11.glEnable(MISTURA);
                GL11.glBlendFunc(770, 771);
                GL11.glColor4f(1, 1, 1, 1);
                bgd tess = bgd.a;
                for (int s = -1; s <= 1; s += 2) {
                    GL11.glPushMatrix();
                    try {
                        GL11.glTranslatef(s * 0.0625F, 0, 0);
                        GL11.glRotatef(s * (28 - base + bate), 0, 1, 0);
                        GL11.glRotatef(s * -12, 0, 0, 1);
                        tess.b();
                        tess.b(0, -1, 0);
                        tess.a(0, -0.55, 0, 0, 0);
                        tess.a(1.1 * s, -0.55, 0, 1, 0);
                        tess.a(1.1 * s, 0.55, 0, 1, 1);
                        tess.a(0, 0.55, 0, 0, 1);
                        tess.a();
                    } finally {
                        GL11.glPopMatrix();
                    }
                }
            } finally {
                GL11.glDisable(MISTURA);
                GL11.glEnable(FACES);
                GL11.glPopMatrix();
            }
        } catch (Throwable e) {
            System.err.println("[QuorvelCliente] asas: " + e);
        }
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        vestindo.clear();
        asas.clear();
        novas.clear();
        texturas.clear();
        quadros.clear();
        limparTexturas = false;
        capaAtual = null;
        visualLido = -1;
        visualConferido = 0;
    }
}
