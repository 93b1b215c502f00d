import java.nio.ByteBuffer;
import java.util.Collections;
import java.util.Set;
import java.util.WeakHashMap;
import org.lwjgl.LWJGLException;
import org.lwjgl.input.Keyboard;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;
import org.lwjgl.opengl.GLContext;
import org.lwjgl.opengl.PixelFormat;

/**
 * Rendering tweaks reached from the game's hooks: zoom, full brightness, the one-time video
 * defaults, the window's antialiasing, block-texture mipmaps, the blurred menu background and
 * the draw-distance limits.
 */
public final class QuorvelVisual {
    public static final float GAMA_MAXIMO = 10.0F;
    public static final int CHUNKS_POR_QUADRO = 6;
    static final float ZOOM = 0.25F;
    static final long ABRIR_MS = 180;
    static final int NPC_MINIMO = 1000000000;

    static float fator = 1.0F;
    static long ultimo;
    public static volatile boolean zoomAtivo, brilhoAtivo;
    static boolean teclaZoomAntes, teclaBrilhoAntes;
    /** Antialiasing samples the window was made with, 0 for none. */
    public static volatile int amostrasAtivas;
    static boolean avisouEnvio, avisouMip;
    /** Texture objects whose transparent pixels were already filled. */
    static final Set<bio> preenchidas = Collections.newSetFromMap(new WeakHashMap<bio, Boolean>());

    static int texTela = -1, texPeq = -1, telaW, telaH;
    static Object telaAtual;
    static long abertaEm;
    static boolean desfoqueFalhou;

    // GL names the stubs carry no constants for.
    static final int TEXTURA_2D = 3553, PROJECAO = 5889, MODELO = 5888, TUDO = 1048575;
    static final int PROFUNDIDADE = 2929, ALFA = 3008, LUZ = 2896, NEVOA = 2912, FACES = 2884, MISTURA = 3042;
    static final int MIN_FILTRO = 10241, MAG_FILTRO = 10240, ENVOLVER_S = 10242, ENVOLVER_T = 10243;
    static final int LINEAR = 9729, PERTO = 9728, BORDA = 33071, RGB = 6407, BYTES = 5121, QUADS = 7;

    private QuorvelVisual() {
    }

    public static boolean zoomLigado() {
        return zoomAtivo && QuorvelConfig.ligado("zoom");
    }

    public static boolean brilhoLigado() {
        return brilhoAtivo && QuorvelConfig.ligado("brilho");
    }

    /** NPCs of the network's servers carry ids from 1,000,000,000 up. */
    public static boolean ehNpc(mp entidade) {
        return entidade.k >= NPC_MINIMO;
    }

    /** Every HUD frame: keys and one-time video defaults, then the world effects' tick. */
    public static void tick(net.minecraft.client.Minecraft jogo) {
        boolean semTela = jogo.s == null;
        boolean brilho = semTela && segurada(QuorvelConfig.brilhoTecla);
        if (brilho && !teclaBrilhoAntes && QuorvelConfig.ligado("brilho")) {
            brilhoAtivo = !brilhoAtivo;
            QuorvelTela.actionBar(brilhoAtivo ? "§eBrilho maximo: §aligado" : "§eBrilho maximo: §cdesligado", 40);
        }
        teclaBrilhoAntes = brilho;
        boolean zoom = semTela && segurada(QuorvelConfig.zoomTecla);
        if (zoom && !teclaZoomAntes && QuorvelConfig.ligado("zoom")) zoomAtivo = !zoomAtivo;
        teclaZoomAntes = zoom;
        if (jogo.g == null) zoomAtivo = false;
        if (QuorvelConfig.aplicarPadroesVideo) {
            QuorvelConfig.aplicarPadroesVideo = false;
            try {
                avy o = jogo.z;
                o.i = 0;
                o.v = false;
                o.l = false;
                o.k = 2;
                o.j = true;
                o.e = 1;
                if (o.ak < 0.5F) o.ak = 0.5F;
                o.b();
                if (jogo.f != null) jogo.f.a();
                System.out.println("[QuorvelCliente] padroes de video aplicados");
            } catch (Throwable t) {
                System.err.println("[QuorvelCliente] padroes de video: " + t);
            }
        }
        if (QuorvelConfig.aplicarNuvens) {
            QuorvelConfig.aplicarNuvens = false;
            try {
                jogo.z.l = true;
                jogo.z.b();
                System.out.println("[QuorvelCliente] nuvens ligadas (padroes v3)");
            } catch (Throwable t) {
                System.err.println("[QuorvelCliente] nuvens: " + t);
            }
        }
        QuorvelMundo.tique(jogo);
    }

    private static boolean segurada(int tecla) {
        return tecla > 0 && tecla < 256 && Keyboard.isKeyDown(tecla);
    }

    /** Zoom: the field of view eases toward a quarter while zoom is on and no screen is open. */
    public static float fov(float valor) {
        try {
            net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
            float alvo = zoomLigado() && jogo != null && jogo.s == null ? ZOOM : 1.0F;
            long agora = QuorvelHud.agora();
            float dt = Math.min(0.1F, (agora - ultimo) / 1000.0F);
            ultimo = agora;
            fator += (alvo - fator) * Math.min(1.0F, 12.0F * Math.max(0.0F, dt));
            if (Math.abs(fator - alvo) < 0.005F) fator = alvo;
            return valor * fator;
        } catch (Throwable t) {
            return valor;
        }
    }

    public static float fovJogador(float valor) {
        return QuorvelConfig.ligado("fov_fixo") ? 1.0F : valor;
    }

    public static float gama(float valor) {
        return brilhoLigado() ? GAMA_MAXIMO : valor;
    }

    public static void glEnable(int cap) {
        if (cap == NEVOA && QuorvelConfig.ligado("sem_nevoa")) return;
        GL11.glEnable(cap);
    }

    public static boolean semChuva() {
        return QuorvelConfig.ligado("sem_chuva");
    }

    public static int chunksPorQuadro() {
        return CHUNKS_POR_QUADRO;
    }

    public static boolean semAnimacoes() {
        return !QuorvelConfig.ligado("animacoes");
    }

    /** Entities beyond their limit are not drawn; players only when they are NPCs. */
    public static void renderEntidade(bgy render, mp entidade, float parcial) {
        int limite =
                entidade instanceof sq ? (ehNpc(entidade) ? QuorvelConfig.distNpcs : 0) : QuorvelConfig.distEntidades;
        if (limite > 0 && longe(entidade.u - bgy.b, entidade.v - bgy.c, entidade.w - bgy.d, limite)) return;
        render.a(entidade, parcial);
    }

    /** Chests, signs and other special blocks beyond the limit are not drawn. */
    public static void renderBlocoEspecial(bjd render, aqp bloco, float parcial) {
        int limite = QuorvelConfig.distBlocos;
        if (limite > 0 && longe(bloco.l + 0.5 - bgy.b, bloco.m + 0.5 - bgy.c, bloco.n + 0.5 - bgy.d, limite)) return;
        render.a(bloco, parcial);
    }

    private static boolean longe(double dx, double dy, double dz, int limite) {
        return dx * dx + dy * dy + dz * dz > (double) limite * limite;
    }

    /** The window with the chosen antialiasing, halving the samples while the card refuses them. */
    public static void criarJanela(PixelFormat formato) throws LWJGLException {
        int n = 0;
        try {
            QuorvelConfig.iniciar(QuorvelPasta.jogo());
            n = QuorvelConfig.antialias;
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] config antes da janela: " + t);
        }
        while (n >= 2) {
            try {
                Display.create(formato.withSamples(n));
                amostrasAtivas = n;
                System.out.println("[QuorvelCliente] antialiasing " + n + "x ligado");
                return;
            } catch (LWJGLException e) {
                System.out.println("[QuorvelCliente] antialiasing " + n + "x nao aceito pela placa: " + e.getMessage());
                n /= 2;
            }
        }
        amostrasAtivas = 0;
        Display.create(formato);
    }

    /** Before each texture upload: mipmaps and anisotropy for the block atlas. */
    public static void antesUpload(bio textura) {
        try {
            String nome = textura.f();
            if (!avisouEnvio) {
                avisouEnvio = true;
                System.out.println("[QuorvelCliente] textura enviada: " + nome);
            }
            if (!"terrain".equals(nome) || !QuorvelConfig.ligado("mipmap")) return;
            if (preenchidas.add(textura)) preencherTransparentes(textura);
            GL11.glTexParameteri(TEXTURA_2D, 33085, 4);
            GL11.glTexParameteri(TEXTURA_2D, 33169, 1);
            GL11.glTexParameteri(TEXTURA_2D, MIN_FILTRO, 9986);
            int af = QuorvelConfig.anisotropico;
            if (af > 1 && GLContext.getCapabilities().GL_EXT_texture_filter_anisotropic) {
                GL11.glTexParameterf(TEXTURA_2D, 34046, Math.min((float) af, GL11.glGetFloat(34047)));
            }
            if (!avisouMip) {
                avisouMip = true;
                System.out.println("[QuorvelCliente] mipmap na textura dos blocos"
                        + (af > 1 ? " (anisotropico " + af + "x)" : ""));
            }
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] mipmap: " + t);
        }
    }

    /**
     * Transparent pixels take the average colour of their coloured neighbours (two rings out),
     * so the smaller mipmap levels do not bleed black into the edges of leaves and glass.
     */
    static void preencherTransparentes(bio textura) {
        ByteBuffer buf = textura.h();
        int w = textura.d, h = textura.e;
        if (buf == null || w <= 0 || h <= 0 || buf.limit() < (long) w * h * 4) return;
        int n = w * h;
        byte[] px = new byte[n * 4];
        for (int i = 0; i < px.length; i++) px[i] = buf.get(i);
        boolean[] cor = new boolean[n];
        for (int i = 0; i < n; i++) cor[i] = px[i * 4 + 3] != 0;
        for (int passo = 0; passo < 2; passo++) {
            boolean[] antes = cor.clone();
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    int i = y * w + x;
                    if (antes[i]) continue;
                    int r = 0, g = 0, b = 0, k = 0;
                    for (int vy = Math.max(0, y - 1); vy <= Math.min(h - 1, y + 1); vy++) {
                        for (int vx = Math.max(0, x - 1); vx <= Math.min(w - 1, x + 1); vx++) {
                            int j = vy * w + vx;
                            if (!antes[j]) continue;
                            r += px[j * 4] & 255;
                            g += px[j * 4 + 1] & 255;
                            b += px[j * 4 + 2] & 255;
                            k++;
                        }
                    }
                    if (k == 0) continue;
                    px[i * 4] = (byte) (r / k);
                    px[i * 4 + 1] = (byte) (g / k);
                    px[i * 4 + 2] = (byte) (b / k);
                    cor[i] = true;
                }
            }
        }
        for (int i = 0; i < n; i++) {
            if (px[i * 4 + 3] != 0) continue;
            buf.put(i * 4, px[i * 4]);
            buf.put(i * 4 + 1, px[i * 4 + 1]);
            buf.put(i * 4 + 2, px[i * 4 + 2]);
        }
        System.out.println("[QuorvelCliente] mipmap: cor dos pixels transparentes preenchida (" + w + "x" + h + ")");
    }

    /** A screen's background: the blurred world under a darkening gradient that fades in. */
    public static boolean fundoMenu(axr tela) {
        if (desfoqueFalhou || !QuorvelConfig.ligado("desfoque")) return false;
        net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
        if (jogo == null || jogo.e == null) return false;
        try {
            long agora = QuorvelHud.agora();
            if (tela != telaAtual) {
                telaAtual = tela;
                abertaEm = agora;
            }
            float k = Math.max(0.0F, Math.min(1.0F, (agora - abertaEm) / (float) ABRIR_MS));
            desfocar(jogo.c, jogo.d, k);
            tela.a(0, 0, tela.h, tela.i, (int) (80 * k) << 24 | 0x101010, (int) (128 * k) << 24 | 0x101010);
            return true;
        } catch (Throwable t) {
            desfoqueFalhou = true;
            apagarDesfoque();
            System.err.println("[QuorvelCliente] desfoque dos menus desligado por erro: " + t);
            return false;
        }
    }

    /** Box-downsampled blur of the framebuffer (a half, a quarter, an eighth and back up), drawn over it. */
    static void desfocar(final int w, final int h, final float opacidade) {
        if (w < 16 || h < 16) return;
        emTela(w, h, new Runnable() {
            @Override
            public void run() {
                GL11.glDisable(ALFA);
                GL11.glDisable(FACES);
                GL11.glDisable(MISTURA);
                if (w != telaW || h != telaH || texTela == -1) {
                    apagarDesfoque();
                    texTela = novaTextura(w, h, LINEAR);
                    texPeq = novaTextura(w / 2, h / 2, LINEAR);
                    telaW = w;
                    telaH = h;
                }
                copiar(texTela, w, h);
                int cw = (w - w % 8) / 2, ch = (h - h % 8) / 2;
                quadro(texTela, cw, ch, 1, 1);
                copiar(texPeq, cw, ch);
                float pw = w / 2, ph = h / 2;
                for (int i = 0; i < 4; i++) {
                    int nw = i < 2 ? cw / 2 : cw * 2, nh = i < 2 ? ch / 2 : ch * 2;
                    quadro(texPeq, nw, nh, cw / pw, ch / ph);
                    cw = nw;
                    ch = nh;
                    copiar(texPeq, cw, ch);
                }
                quadro(texTela, w, h, 1, 1);
                GL11.glEnable(MISTURA);
                GL11.glBlendFunc(770, 771);
                GL11.glColor4f(1.0F, 1.0F, 1.0F, opacidade);
                quadro(texPeq, w, h, (cw - 0.5F) / pw, (ch - 0.5F) / ph);
            }
        });
    }

    /**
     * Runs a full-screen pass with every attribute and both matrices saved: orthographic 0..w by
     * 0..h (y up), no depth, lighting or fog, 2D textures on, colour white. Both are restored and
     * the colour is white again also when the pass fails.
     */
    static void emTela(double w, double h, Runnable passo) {
        GL11.glPushAttrib(TUDO);
        try {
            GL11.glMatrixMode(PROJECAO);
            GL11.glPushMatrix();
            try {
                GL11.glLoadIdentity();
                GL11.glOrtho(0, w, 0, h, -1, 1);
                GL11.glMatrixMode(MODELO);
                GL11.glPushMatrix();
                try {
                    GL11.glLoadIdentity();
                    GL11.glDisable(PROFUNDIDADE);
                    GL11.glDepthMask(false);
                    GL11.glDisable(LUZ);
                    GL11.glDisable(NEVOA);
                    GL11.glEnable(TEXTURA_2D);
                    GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
                    passo.run();
                } finally {
                    GL11.glMatrixMode(MODELO);
                    GL11.glPopMatrix();
                }
            } finally {
                GL11.glMatrixMode(PROJECAO);
                GL11.glPopMatrix();
                GL11.glMatrixMode(MODELO);
            }
        } finally {
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            GL11.glPopAttrib();
        }
    }

    /** An RGB texture of w × h with the given filter and clamped edges, contents undefined. */
    static int novaTextura(int w, int h, int filtro) {
        int t = GL11.glGenTextures();
        GL11.glBindTexture(TEXTURA_2D, t);
        GL11.glTexParameteri(TEXTURA_2D, MIN_FILTRO, filtro);
        GL11.glTexParameteri(TEXTURA_2D, MAG_FILTRO, filtro);
        GL11.glTexParameteri(TEXTURA_2D, ENVOLVER_S, BORDA);
        GL11.glTexParameteri(TEXTURA_2D, ENVOLVER_T, BORDA);
        GL11.glTexImage2D(TEXTURA_2D, 0, RGB, w, h, 0, RGB, BYTES, (ByteBuffer) null);
        return t;
    }

    /** The framebuffer rectangle (0, 0, w, h) into the texture. */
    static void copiar(int textura, int w, int h) {
        GL11.glBindTexture(TEXTURA_2D, textura);
        GL11.glCopyTexSubImage2D(TEXTURA_2D, 0, 0, 0, 0, 0, w, h);
    }

    /** The texture over (0, 0) to (x, y) with texture coordinates (0, 0) to (u, v). */
    static void quadro(int textura, float x, float y, float u, float v) {
        GL11.glBindTexture(TEXTURA_2D, textura);
        GL11.glBegin(QUADS);
        GL11.glTexCoord2f(0, 0);
        GL11.glVertex2f(0, 0);
        GL11.glTexCoord2f(u, 0);
        GL11.glVertex2f(x, 0);
        GL11.glTexCoord2f(u, v);
        GL11.glVertex2f(x, y);
        GL11.glTexCoord2f(0, v);
        GL11.glVertex2f(0, y);
        GL11.glEnd();
    }

    static void apagarDesfoque() {
        texTela = apagar(texTela);
        texPeq = apagar(texPeq);
        telaW = telaH = 0;
    }

    /** Deletes a texture made here; answers -1, the name of none. */
    static int apagar(int textura) {
        if (textura != -1) GL11.glDeleteTextures(textura);
        return -1;
    }
}
