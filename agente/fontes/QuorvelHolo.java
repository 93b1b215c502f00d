import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.GL11;

/** Floating text holograms the server places in the world. */
public final class QuorvelHolo {
    static final int MAX = 512;
    private static final int LUZ = 2896, MISTURA = 3042, TEXTURA = 3553, COMPILAR_E_RODAR = 4865;
    private static final float ESCALA = 0.026666669F;

    static final Map<Integer, Holo> holos = new HashMap<Integer, Holo>();
    // The holograms as an array for the frame, rebuilt only when the map changes.
    private static Holo[] lista = new Holo[0];
    private static boolean mudou;
    static final List<Integer> apagar = new ArrayList<Integer>();
    static int falhas;
    private static Field presa;
    static boolean semPresa;

    private QuorvelHolo() {
    }

    static final class Holo {
        final double x, y, z;
        final String[] linhas;
        int lista;
        boolean aquecido;

        Holo(double x, double y, double z, String[] linhas) {
            this.x = x;
            this.y = y;
            this.z = z;
            this.linhas = linhas;
        }
    }

    public static synchronized void definir(int id, double x, double y, double z, String[] linhas) {
        Integer chave = id;
        Holo velho = holos.get(chave);
        if (velho == null && holos.size() >= MAX) return;
        String[] l = linhas == null ? new String[0] : linhas.clone();
        if (velho != null && velho.x == x && velho.y == y && velho.z == z && Arrays.equals(velho.linhas, l)) return;
        if (velho != null && velho.lista != 0) apagar.add(velho.lista);
        holos.put(chave, new Holo(x, y, z, l));
        mudou = true;
    }

    public static synchronized void remover(int id) {
        Holo h = holos.remove(id);
        if (h == null) return;
        if (h.lista != 0) apagar.add(h.lista);
        mudou = true;
    }

    public static synchronized void limpar() {
        for (Holo h : holos.values())
            if (h.lista != 0) apagar.add(h.lista);
        holos.clear();
        mudou = true;
    }

    /** After the world's entities (hook 40); the falling leaves go first, under the texts. */
    public static synchronized void desenhar(float parcial) {
        QuorvelFolhas.desenhar(parcial);
        if (falhas > 20) return;
        try {
            if (!apagar.isEmpty()) {
                for (int i = 0; i < apagar.size(); i++) GL11.glDeleteLists(apagar.get(i), 1);
                apagar.clear();
            }
            if (holos.isEmpty()) return;
            Minecraft mc = Minecraft.x();
            if (mc == null || mc.e == null || mc.g == null) return;
            if (mudou) {
                lista = holos.values().toArray(new Holo[holos.size()]);
                mudou = false;
            }
            bgy rm = bgy.a;
            float guinada = rm.j, arfagem = rm.k;
            double g = Math.toRadians(guinada), a = Math.toRadians(arfagem);
            double vx = -Math.sin(g) * Math.cos(a), vy = -Math.sin(a), vz = Math.cos(g) * Math.cos(a);
            double limite = QuorvelConfig.distHologramas;
            limite *= limite;
            boolean usouLista = false;
            for (Holo h : lista) {
                double dx = h.x - bgy.b, dy = h.y - bgy.c, dz = h.z - bgy.d;
                double d2 = dx * dx + dy * dy + dz * dz;
                if (d2 > limite) continue;
                if (d2 > 9 && dx * vx + dy * vy + dz * vz < -0.35 * Math.sqrt(d2)) continue;
                usouLista |= desenharUm(h, mc.q, (float) dx, (float) dy, (float) dz, guinada, arfagem);
            }
            if (usouLista) texturaVelha(mc.p);
        } catch (Throwable t) {
            falhas++;
            if (falhas == 1 || falhas == 21) System.err.println("[QuorvelCliente] hologramas: " + t);
        }
    }

    /** Whether the hologram was drawn from a display list. */
    private static boolean desenharUm(Holo h, awv fonte, float dx, float dy, float dz, float guinada, float arfagem) {
        GL11.glPushMatrix();
        try {
            GL11.glTranslatef(dx, dy, dz);
            GL11.glRotatef(-guinada, 0, 1, 0);
            GL11.glRotatef(arfagem, 1, 0, 0);
            GL11.glScalef(-ESCALA, -ESCALA, ESCALA);
            GL11.glDisable(LUZ);
            GL11.glEnable(MISTURA);
            GL11.glBlendFunc(770, 771);
            GL11.glDepthMask(false);
            if (h.lista != 0 && semPresa) {
                // The binding can no longer be reset after a list: its lists go, it is drawn directly.
                GL11.glDeleteLists(h.lista, 1);
                h.lista = 0;
            }
            if (h.lista != 0) {
                GL11.glCallList(h.lista);
                return true;
            }
            if (!h.aquecido || semPresa) {
                h.aquecido = true;
                linhas(h.linhas, fonte);
                return false;
            }
            int l = GL11.glGenLists(1);
            if (l == 0) {
                linhas(h.linhas, fonte);
                return false;
            }
            GL11.glNewList(l, COMPILAR_E_RODAR);
            try {
                linhas(h.linhas, fonte);
            } finally {
                GL11.glEndList();
            }
            h.lista = l;
            return true;
        } finally {
            GL11.glDepthMask(true);
            GL11.glEnable(LUZ);
            GL11.glDisable(MISTURA);
            GL11.glColor4f(1, 1, 1, 1);
            GL11.glPopMatrix();
        }
    }

    private static void linhas(String[] linhas, awv fonte) {
        bgd t = bgd.a;
        for (int i = 0; i < linhas.length; i++) {
            String s = linhas[i];
            if (s == null || s.isEmpty()) continue;
            int y = i * 10;
            int meia = fonte.a(s) / 2;
            GL11.glDisable(TEXTURA);
            t.b();
            t.a(0.0F, 0.0F, 0.0F, 0.25F);
            t.a(-meia - 1, y - 1, 0.01);
            t.a(-meia - 1, y + 8, 0.01);
            t.a(meia + 1, y + 8, 0.01);
            t.a(meia + 1, y - 1, 0.01);
            t.a();
            GL11.glEnable(TEXTURA);
            fonte.b(s, -meia, y, 0xFFFFFFFF);
        }
    }

    /**
     * Tells the game's texture manager its cached binding is stale (its own field, private in
     * the game). False when the field cannot be reached; display lists then stop for good.
     */
    static boolean texturaVelha(bge gestor) {
        if (semPresa || gestor == null) return false;
        try {
            Field f = presa;
            if (f == null) {
                f = bge.class.getDeclaredField("k");
                f.setAccessible(true);
                presa = f;
            }
            f.setInt(gestor, -1);
            return true;
        } catch (Throwable t) {
            semPresa = true;
            System.err.println("[QuorvelCliente] hologramas sem lista: " + t);
            return false;
        }
    }

    /** Back to the start state; tests only. */
    static synchronized void zerar() {
        holos.clear();
        apagar.clear();
        lista = new Holo[0];
        mudou = false;
        falhas = 0;
        presa = null;
        semPresa = false;
    }
}
