import java.util.List;

/** World effects: dynamic light, sky, grass sides and clear water. */
public final class QuorvelMundo {
    static final int MAX_FONTES = 24;
    static final double ALCANCE2 = 4096;
    static final boolean DEBUG = System.getProperty("quorvel.debug") != null;

    // Sources in use: tique replaces the arrays whole, then writes the count; luz reads the count
    // once. The arrays always hold MAX_FONTES entries, so any count seen is in range.
    static double[] fx = new double[MAX_FONTES], fy = new double[MAX_FONTES], fz = new double[MAX_FONTES];
    static int[] fl = new int[MAX_FONTES];
    static volatile int fontes;
    // Keys of the previous tick's sources, to re-render only what changed.
    static long[] antes = new long[0];
    static long ultimoTique;
    static long chamadas;

    static final float[] cor = new float[4];
    static boolean agua;

    private QuorvelMundo() {
    }

    /** Once per HUD frame: the light sources around the player. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
        long agora = QuorvelHud.agora();
        if (agora - ultimoTique < 50) return;
        ultimoTique = agora;
        try {
            if (jogo == null || jogo.e == null || jogo.g == null || !QuorvelConfig.ligado("luz_dinamica")) {
                limpar(jogo);
                return;
            }
            atualizar(jogo.e, jogo.g, jogo.f);
        } catch (Throwable t) {
            fontes = 0;
            System.err.println("[QuorvelCliente] luz dinamica: " + t);
        }
    }

    private static void atualizar(aab mundo, mp jogador, bfy render) {
        List<?> lista = mundo.e;
        double[] nx = new double[MAX_FONTES], ny = new double[MAX_FONTES], nz = new double[MAX_FONTES];
        int[] nl = new int[MAX_FONTES];
        long[] chaves = new long[MAX_FONTES];
        int n = 0;
        for (int i = 0; i < lista.size() && n < MAX_FONTES; i++) {
            Object o = lista.get(i);
            if (!(o instanceof mp)) continue;
            mp e = (mp) o;
            double dx = e.u - jogador.u, dy = e.v - jogador.v, dz = e.w - jogador.w;
            if (dx * dx + dy * dy + dz * dz > ALCANCE2) continue;
            int nivel = nivel(e);
            if (nivel <= 0) continue;
            aqx c = e.E;
            nx[n] = (c.a + c.d) / 2;
            ny[n] = (c.b + c.e) / 2;
            nz[n] = (c.c + c.f) / 2;
            nl[n] = nivel;
            chaves[n] = chave(nx[n], ny[n], nz[n], nivel);
            n++;
        }
        long[] velhas = antes;
        if (render != null) {
            for (long k : velhas)
                if (!contem(chaves, n, k)) rerender(render, k);
            for (int i = 0; i < n; i++)
                if (!contem(velhas, velhas.length, chaves[i])) rerender(render, chaves[i]);
        }
        if (DEBUG && n != fontes) System.out.println("[QuorvelCliente] luz dinamica: " + n + " fonte(s)");
        antes = java.util.Arrays.copyOf(chaves, n);
        fx = nx;
        fy = ny;
        fz = nz;
        fl = nl;
        fontes = n;
    }

    /** The light an entity carries: what it holds, a dropped item's own light less 2, 15 when burning. */
    static int nivel(mp e) {
        int n = 0;
        if (e instanceof ng) {
            wm item = ((ng) e).bG();
            if (item != null) n = luzDoItem(item.c);
        } else if (e instanceof rh) {
            wm item = ((rh) e).d();
            if (item != null) n = Math.max(0, luzDoItem(item.c) - 2);
        }
        if (e.ae()) n = 15;
        return n;
    }

    static int luzDoItem(int id) {
        switch (id) {
            case 10:
            case 11:
            case 51:
            case 89:
            case 91:
            case 124:
            case 138:
            case 327: return 15;
            case 50: return 14;
            case 369: return 10;
            case 348:
            case 377:
            case 378: return 8;
            case 76: return 7;
            default: return 0;
        }
    }

    /** x and z as 26-bit two's complement, y clamped to the world's 0..255, then the level. */
    static long chave(double x, double y, double z, int nivel) {
        long bx = (long) Math.floor(x) & 0x3FFFFFFL;
        long bz = (long) Math.floor(z) & 0x3FFFFFFL;
        long by = Math.max(0, Math.min(255, (long) Math.floor(y)));
        return bx << 38 | bz << 12 | by << 4 | (nivel & 15);
    }

    static int chaveX(long k) {
        return (int) (k >> 38);
    }

    static int chaveZ(long k) {
        return (int) (k << 26 >> 38);
    }

    static int chaveY(long k) {
        return (int) (k >>> 4 & 0xFF);
    }

    private static boolean contem(long[] chaves, int n, long k) {
        for (int i = 0; i < n; i++)
            if (chaves[i] == k) return true;
        return false;
    }

    private static void rerender(bfy render, long k) {
        int x = chaveX(k), y = chaveY(k), z = chaveZ(k), l = (int) (k & 15);
        render.b(x - l, y - l, z - l, x + l, y + l, z + l);
    }

    /** Drops every source and re-renders the cubes they lit. */
    static void limpar(net.minecraft.client.Minecraft jogo) {
        if (fontes == 0 && antes.length == 0) return;
        fontes = 0;
        bfy render = jogo == null ? null : jogo.f;
        if (render != null)
            for (long k : antes) rerender(render, k);
        antes = new long[0];
    }

    /** Dynamic light: the game's packed light with the block light raised near the sources. */
    public static int luz(int valor, int x, int y, int z) {
        if (DEBUG && (++chamadas & 0xFFFFF) == 1) System.out.println("[QuorvelCliente] luz chamada (" + chamadas + ")");
        int n = fontes;
        if (n == 0) return valor;
        int bloco = valor >> 4 & 15;
        if (bloco == 15) return valor;
        double[] ax = fx, ay = fy, az = fz;
        int[] al = fl;
        double cx = x + 0.5, cy = y + 0.5, cz = z + 0.5;
        int melhor = bloco;
        for (int i = 0; i < n; i++) {
            int l = al[i];
            if (l <= melhor) continue;
            double dx = ax[i] - cx, dy = ay[i] - cy, dz = az[i] - cz;
            double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 >= l * l) continue;
            int v = (int) (l - Math.sqrt(d2) + 0.5);
            if (v > melhor) melhor = v;
        }
        if (melhor == bloco) return valor;
        return valor & ~0xF0 | melhor << 4;
    }

    /** Nicer sky: stronger sunrise and sunset colours, in the agent's own array. */
    public static float[] porDoSol(float[] cores) {
        try {
            if (cores == null || cores.length < 4 || !QuorvelConfig.ligado("ceu")) return cores;
            float m = (cores[0] + cores[1] + cores[2]) / 3;
            for (int i = 0; i < 3; i++) cor[i] = Math.max(0, Math.min(1, m + (cores[i] - m) * 1.45F));
            cor[3] = Math.min(1, cores[3] * 1.3F);
            return cor;
        } catch (Throwable t) {
            return cores;
        }
    }

    /** Nicer sky: cloud height. */
    public static float alturaNuvens(float altura) {
        try {
            return altura == 128.0F && QuorvelConfig.ligado("ceu") ? 192.0F : altura;
        } catch (Throwable t) {
            return altura;
        }
    }

    /** Better grass: a side whose lower neighbour that way is grass shows the grass top. */
    public static lx overlayGrama(aak mundo, int x, int y, int z, int lado) {
        try {
            if (mundo != null && lado >= 2 && lado <= 5 && QuorvelConfig.ligado("grama")) {
                int dx = lado == 4 ? -1 : lado == 5 ? 1 : 0;
                int dz = lado == 2 ? -1 : lado == 3 ? 1 : 0;
                if (mundo.a(x + dx, y - 1, z + dz) == 2) return apa.y.m(1);
            }
        } catch (Throwable t) {
            // the game's overlay below
        }
        return amp.p();
    }

    /** Clear water: the liquid block being drawn. */
    public static void liquido(apa bloco) {
        try {
            agua = bloco != null && (bloco.cz == 8 || bloco.cz == 9) && QuorvelConfig.ligado("agua_limpa");
        } catch (Throwable t) {
            agua = false;
        }
    }

    /** Clear water: the vertex colour. */
    public static void corLiquido(bgd tess, float r, float g, float b) {
        if (agua) tess.a(r, g, b, 0.7F);
        else tess.a(r, g, b);
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        fontes = 0;
        antes = new long[0];
        ultimoTique = 0;
        chamadas = 0;
        agua = false;
    }
}
