import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** Leaves falling from the trees around the player, drawn before the holograms. */
public final class QuorvelFolhas {
    static final int MAX = 160;
    private static final int LUZ = 2896, MISTURA = 3042, TEXTURA = 3553, CULLING = 2884;
    private static final int FOLHAS = 18, AR = 0;

    static final List<Folha> folhas = new ArrayList<Folha>();
    /** Replaced by tests with a seeded one. */
    static Random sorte = new Random();
    static long ultimo, ultimaSemente, avisado;
    static int falhas;
    static double ventoX = 0.02, ventoZ = 0.01;
    static final boolean DEBUG = System.getProperty("quorvel.debug") != null;
    /** Every blade four times larger and red, to find them in the world. */
    static boolean TESTE = System.getProperty("quorvel.folhasteste") != null;

    private QuorvelFolhas() {
    }

    /** One falling leaf. */
    static final class Folha {
        double x, y, z;
        float giro, velGiro, inclina, tam;
        float r, g, b;
        float luz = 1;
        double vida, fase;
        boolean noChao;
    }

    /** Every frame: moves and draws the leaves. */
    public static void desenhar(float parcial) {
        if (falhas > 20) return;
        try {
            Minecraft mc = Minecraft.x();
            if (mc == null || mc.e == null || mc.g == null || !QuorvelConfig.ligado("folhas")) {
                folhas.clear();
                return;
            }
            long agora = QuorvelHud.agora();
            double dt = ultimo == 0 ? 0 : Math.min(0.1, (agora - ultimo) / 1000.0);
            ultimo = agora;
            if (agora - ultimaSemente > 50) {
                ultimaSemente = agora;
                semear(mc.e, mc.g);
            }
            if (DEBUG && agora - avisado > 5000) {
                avisado = agora;
                System.out.println("[QuorvelCliente] folhas: " + folhas.size());
            }
            mover(mc.e, mc.g, dt);
            desenharTodas();
        } catch (Throwable t) {
            falhas++;
            if (falhas == 1 || falhas == 21) System.err.println("[QuorvelCliente] folhas: " + t);
        }
    }

    static void semear(aab mundo, mp jogador) {
        if (folhas.size() >= MAX) return;
        ventoX = Math.max(-0.05, Math.min(0.05, ventoX + (sorte.nextDouble() - 0.5) * 0.004));
        ventoZ = Math.max(-0.05, Math.min(0.05, ventoZ + (sorte.nextDouble() - 0.5) * 0.004));
        int px = (int) Math.floor(jogador.u), py = (int) Math.floor(jogador.v), pz = (int) Math.floor(jogador.w);
        for (int i = 0; i < 48 && folhas.size() < MAX; i++) {
            int x = px + sorte.nextInt(33) - 16;
            int y = py + sorte.nextInt(17) - 4;
            int z = pz + sorte.nextInt(33) - 16;
            if (y < 1 || y > 255) continue;
            if (mundo.a(x, y, z) != FOLHAS || mundo.a(x, y - 1, z) != AR) continue;
            if (sorte.nextInt(4) != 0) continue;
            folhas.add(nova(mundo, x, y, z));
        }
    }

    private static Folha nova(aab mundo, int x, int y, int z) {
        Folha f = new Folha();
        f.x = x + sorte.nextDouble();
        f.y = y - 0.05;
        f.z = z + sorte.nextDouble();
        f.giro = sorte.nextFloat() * 360;
        f.velGiro = (sorte.nextFloat() - 0.5F) * 160;
        f.inclina = sorte.nextFloat() * 60 - 30;
        f.fase = sorte.nextFloat() * 6.28;
        f.tam = 0.14F + sorte.nextFloat() * 0.08F;
        int cor;
        try {
            cor = apa.r[FOLHAS].c(mundo, x, y, z);
        } catch (Throwable t) {
            cor = 0x48B518;
        }
        float k = (0.95F + sorte.nextFloat() * 0.3F) / 255;
        f.r = (cor >> 16 & 255) * k;
        f.g = (cor >> 8 & 255) * k;
        f.b = (cor & 255) * k;
        f.vida = 12;
        return f;
    }

    /** Blocks a leaf falls through although the game calls them solid enough to land on. */
    private static boolean atravessa(int id) {
        return id == AR || id == FOLHAS || id == 31 || id == 37 || id == 38 || id == 106;
    }

    static void mover(aab mundo, mp jogador, double dt) {
        apa[] blocos = apa.r;
        for (int i = folhas.size() - 1; i >= 0; i--) {
            Folha f = folhas.get(i);
            f.vida -= dt;
            if (!f.noChao) {
                f.fase += 2.4 * dt;
                double nx = f.x + (ventoX * 20 + Math.sin(f.fase) * 0.35) * dt;
                double ny = f.y - 0.55 * dt;
                double nz = f.z + (ventoZ * 20 + Math.cos(0.8 * f.fase) * 0.3) * dt;
                f.giro += f.velGiro * dt;
                int by = (int) Math.floor(ny);
                int id = mundo.a((int) Math.floor(nx), by, (int) Math.floor(nz));
                apa bloco = id > 0 && id < blocos.length ? blocos[id] : null;
                if (bloco != null && !atravessa(id) && bloco.c()) {
                    f.noChao = true;
                    f.y = by + 1.01;
                    f.vida = Math.min(f.vida, 4);
                } else {
                    if (id == 8 || id == 9) f.vida = Math.min(f.vida, 1);
                    f.x = nx;
                    f.y = ny;
                    f.z = nz;
                }
            }
            double dx = f.x - jogador.u, dz = f.z - jogador.w;
            if (f.vida <= 0 || dx * dx + dz * dz > 1600) {
                // Order does not matter: the last one takes this place.
                int ultima = folhas.size() - 1;
                folhas.set(i, folhas.get(ultima));
                folhas.remove(ultima);
                continue;
            }
            try {
                f.luz = mundo.q((int) Math.floor(f.x), (int) Math.floor(f.y), (int) Math.floor(f.z));
            } catch (Throwable t) {
                f.luz = 1;
            }
        }
    }

    static void desenharTodas() {
        if (folhas.isEmpty()) return;
        bgd t = bgd.a;
        boolean aberto = false;
        GL11.glPushMatrix();
        try {
            GL11.glDisable(TEXTURA);
            GL11.glDisable(LUZ);
            GL11.glDisable(CULLING);
            GL11.glEnable(MISTURA);
            GL11.glBlendFunc(770, 771);
            for (int i = 0; i < folhas.size(); i++) {
                Folha f = folhas.get(i);
                float a = (float) Math.min(1, f.vida / 1.5), l = Math.max(0.25F, f.luz);
                GL11.glPushMatrix();
                try {
                    GL11.glTranslatef((float) (f.x - bgy.b), (float) (f.y - bgy.c), (float) (f.z - bgy.d));
                    // The blade lies in the x-z plane: a landed leaf is drawn untilted, flat on the block.
                    GL11.glRotatef(f.giro, 0, 1, 0);
                    GL11.glRotatef(f.noChao ? 0 : (float) (f.inclina + Math.sin(f.fase) * 25), 1, 0, 0);
                    // Doubles: with floats the tessellator's colour call would be picked.
                    double s = f.tam, w = 0.12 * s, sl = TESTE ? 4 * s : s;
                    t.b();
                    aberto = true;
                    if (TESTE) t.a(1.0F, 0.0F, 0.0F, 1.0F);
                    else t.a(f.r * l, f.g * l, f.b * l, a);
                    t.a(0, 0, -sl);
                    t.a(0.7 * sl, 0, 0);
                    t.a(0, 0, sl);
                    t.a(-0.7 * sl, 0, 0);
                    t.a(0.7F * f.r * l, 0.7F * f.g * l, 0.7F * f.b * l, a);
                    t.a(-w, 0.001, -0.9 * s);
                    t.a(w, 0.001, -0.9 * s);
                    t.a(w, 0.001, 0.9 * s);
                    t.a(-w, 0.001, 0.9 * s);
                    aberto = false;
                    t.a();
                } finally {
                    GL11.glPopMatrix();
                }
            }
        } finally {
            // A batch left open would make the game's next drawing fail.
            if (aberto) t.a();
            GL11.glColor4f(1, 1, 1, 1);
            GL11.glDisable(MISTURA);
            GL11.glEnable(CULLING);
            GL11.glEnable(LUZ);
            GL11.glEnable(TEXTURA);
            GL11.glPopMatrix();
        }
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        folhas.clear();
        sorte = new Random();
        ultimo = ultimaSemente = avisado = 0;
        falhas = 0;
        ventoX = 0.02;
        ventoZ = 0.01;
        TESTE = System.getProperty("quorvel.folhasteste") != null;
    }
}
