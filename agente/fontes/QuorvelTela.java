import java.util.ArrayList;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** The server's screen texts: title, action bar, toasts and corner texts. */
public final class QuorvelTela {
    static final int MAX_AVISOS = 12;
    public static final int MAX_AVISOS_NA_TELA = 3;
    static final int ENTRADA = 250;
    static final int MAX_ELEMENTOS = 32;
    static final long TICK_MS = 50;
    private static final int MISTURA = 3042;

    static String titulo, subtitulo;
    static long tituloInicio;
    static long tEntra, tFica, tSai;
    static String barra;
    static long barraAte;
    static final List<Aviso> avisos = new ArrayList<Aviso>();
    static final Map<String, Elemento> elementos = new LinkedHashMap<String, Elemento>();
    // The corner texts in drawing order, rebuilt only when they change.
    private static final Elemento[] ordenados = new Elemento[MAX_ELEMENTOS];
    private static int nOrdenados = -1;
    private static boolean semIcones;
    /** A fixed clock when not 0 (tests). */
    static volatile long relogio;

    private QuorvelTela() {
    }

    static final class Aviso {
        final int icone;
        final String titulo, texto;
        final long duracao;
        long inicio;
        // The icon's item, made at its first drawing.
        wm item;

        Aviso(int icone, String titulo, String texto, long duracao) {
            this.icone = icone;
            this.titulo = titulo;
            this.texto = texto;
            this.duracao = duracao;
        }
    }

    static final class Elemento {
        final int canto, ordem;
        final String texto;
        final long chegada;

        Elemento(int canto, int ordem, String texto, long chegada) {
            this.canto = canto;
            this.ordem = ordem;
            this.texto = texto;
            this.chegada = chegada;
        }
    }

    static long agora() {
        long r = relogio;
        return r != 0 ? r : System.currentTimeMillis();
    }

    // Ticks to ms in 64 bits: a negative count is 0 and a huge one cannot wrap.
    static long ms(int ticks) {
        return Math.max(0, ticks) * TICK_MS;
    }

    public static synchronized void titulo(String t, String sub, int entra, int fica, int sai) {
        titulo = t == null ? "" : t;
        subtitulo = sub == null ? "" : sub;
        tEntra = ms(entra);
        tFica = ms(fica);
        tSai = ms(sai);
        tituloInicio = agora();
    }

    public static synchronized void actionBar(String texto, int ticks) {
        barra = texto == null ? "" : texto;
        barraAte = agora() + ms(Math.max(1, ticks));
    }

    public static synchronized void notificacao(int icone, String t, String texto, int ticks) {
        if (avisos.size() >= MAX_AVISOS) avisos.remove(0);
        avisos.add(new Aviso(icone, t == null ? "" : t, texto == null ? "" : texto, ms(Math.max(20, ticks))));
    }

    public static synchronized void elemento(String id, int canto, int ordem, String texto) {
        if (id == null) return;
        Elemento velho = elementos.get(id);
        if (velho == null && elementos.size() >= MAX_ELEMENTOS) return;
        // A replaced text keeps its place among equal orders.
        long chegada = velho != null ? velho.chegada : proximaChegada++;
        elementos.put(id, new Elemento(canto & 3, ordem, texto == null ? "" : texto, chegada));
        nOrdenados = -1;
    }

    private static long proximaChegada;

    public static synchronized void removerElemento(String id) {
        if (id != null && elementos.remove(id) != null) nOrdenados = -1;
    }

    public static synchronized void limpar() {
        titulo = subtitulo = barra = null;
        avisos.clear();
        elementos.clear();
        nOrdenados = -1;
    }

    /** Title opacity at time t since its start: 0 when over. */
    static float opacidadeTitulo(long t) {
        if (t < 0 || t > tEntra + tFica + tSai) return 0;
        if (t < tEntra) return (float) t / Math.max(1, tEntra);
        if (t <= tEntra + tFica) return 1;
        return 1 - (float) (t - tEntra - tFica) / Math.max(1, tSai);
    }

    static int alfa(float opacidade) {
        return Math.max(8, Math.min(255, (int) (opacidade * 255)));
    }

    /** Slide of a toast t ms after its first drawing. */
    static float deslize(long t, long duracao) {
        return Math.min(1, Math.min((float) t / ENTRADA, (float) (duracao - t) / ENTRADA));
    }

    /** The HUD driver's call: corner texts, action bar, title, toasts. */
    public static synchronized void desenhar(Minecraft mc, int largura, int altura, bhi itens) {
        awv fonte = mc.q;
        long agora = agora();
        desenharCantos(fonte, largura, altura);
        if (barra != null) {
            long falta = barraAte - agora;
            if (falta <= 0) {
                barra = null;
            } else {
                int a = falta < 500 ? Math.max(8, (int) (falta * 255 / 500)) : 255;
                GL11.glEnable(MISTURA);
                try {
                    GL11.glBlendFunc(770, 771);
                    fonte.a(barra, (largura - fonte.a(barra)) / 2, altura - 59, a << 24 | 0xFFFFFF);
                } finally {
                    GL11.glDisable(MISTURA);
                }
            }
        }
        if (titulo != null) desenharTitulo(fonte, largura, altura, agora);
        desenharAvisos(mc, fonte, itens, largura, agora);
    }

    private static void desenharTitulo(awv fonte, int largura, int altura, long agora) {
        long t = agora - tituloInicio;
        // Only the end of its time drops a title: at the start of a fade-in its opacity is 0 too.
        if (t > tEntra + tFica + tSai) {
            titulo = subtitulo = null;
            return;
        }
        float o = opacidadeTitulo(t);
        if (o <= 0) return;
        int cor = alfa(o) << 24 | 0xFFFFFF;
        GL11.glPushMatrix();
        try {
            GL11.glEnable(MISTURA);
            GL11.glBlendFunc(770, 771);
            GL11.glTranslatef(largura / 2.0F, altura / 2.0F, 0);
            GL11.glPushMatrix();
            GL11.glScalef(4, 4, 4);
            fonte.a(titulo, -fonte.a(titulo) / 2, -10, cor);
            GL11.glPopMatrix();
            if (!subtitulo.isEmpty()) {
                GL11.glPushMatrix();
                GL11.glScalef(2, 2, 2);
                fonte.a(subtitulo, -fonte.a(subtitulo) / 2, 5, cor);
                GL11.glPopMatrix();
            }
        } finally {
            GL11.glDisable(MISTURA);
            GL11.glPopMatrix();
        }
    }

    private static void desenharCantos(awv fonte, int largura, int altura) {
        if (elementos.isEmpty()) return;
        if (nOrdenados < 0) ordenar();
        for (int canto = 0; canto < 4; canto++) {
            int n = 0;
            for (int i = 0; i < nOrdenados; i++)
                if (ordenados[i].canto == canto) n++;
            if (n == 0) continue;
            int y = canto == 1 ? 3 : canto == 0 ? 80 : altura - 100 - 11 * n;
            for (int i = 0; i < nOrdenados; i++) {
                Elemento e = ordenados[i];
                if (e.canto != canto) continue;
                int w = fonte.a(e.texto);
                int x = (canto & 1) == 0 ? 3 : largura - w - 3;
                awx.a(x - 2, y - 1, x + w + 2, y + 9, 0x60000000);
                fonte.a(e.texto, x, y, 0xFFFFFFFF);
                y += 11;
            }
        }
    }

    // By order, ties by arrival: an insertion sort of at most 32.
    private static void ordenar() {
        int n = 0;
        for (Elemento e : elementos.values()) {
            int j = n++;
            while (j > 0
                    && (ordenados[j - 1].ordem > e.ordem
                            || ordenados[j - 1].ordem == e.ordem && ordenados[j - 1].chegada > e.chegada)) {
                ordenados[j] = ordenados[j - 1];
                j--;
            }
            ordenados[j] = e;
        }
        for (int i = n; i < ordenados.length; i++) ordenados[i] = null;
        nOrdenados = n;
    }

    private static void desenharAvisos(Minecraft mc, awv fonte, bhi itens, int largura, long agora) {
        int y = 2, mostrados = 0;
        for (Iterator<Aviso> it = avisos.iterator(); it.hasNext() && mostrados < MAX_AVISOS_NA_TELA;) {
            Aviso a = it.next();
            if (a.inicio == 0) a.inicio = agora;
            long t = agora - a.inicio;
            if (t >= a.duracao) {
                it.remove();
                continue;
            }
            int x = (int) (largura - 160 * deslize(t, a.duracao) - 2);
            awx.a(x, y, x + 160, y + 32, 0xE0101010);
            awx.a(x, y, x + 2, y + 32, 0xFFE01B22);
            int texto = x + 8;
            if (icone(mc, itens, a, x + 8, y + 8)) texto = x + 30;
            fonte.a(a.titulo, texto, y + 6, 0xFFFF55);
            fonte.a(a.texto, texto, y + 18, 0xFFFFFFFF);
            y += 35;
            mostrados++;
        }
    }

    // An icon that cannot be drawn costs the toast its icon, never the screen texts.
    private static boolean icone(Minecraft mc, bhi itens, Aviso a, int x, int y) {
        int id = a.icone;
        if (semIcones || itens == null || id < 1 || id > 31999) return false;
        try {
            wk[] tabela = wk.f;
            if (id >= tabela.length || tabela[id] == null) return false;
            if (a.item == null) a.item = new wm(id, 1, 0);
            itens.b(mc.q, mc.p, a.item, x, y);
            return true;
        } catch (Throwable t) {
            semIcones = true;
            System.err.println("[QuorvelCliente] icone do aviso: " + t);
            return false;
        }
    }
}
