import java.lang.reflect.Field;
import java.lang.reflect.Method;
import org.lwjgl.input.Keyboard;
import org.lwjgl.input.Mouse;

/** Walking with a container screen open, and shift-drag transfer across slots. */
public final class QuorvelInventario {
    static Method espacoEm, clicar, pilha;
    static Field numero;
    static boolean quebrou, segurando;
    static Object ultimo;

    private QuorvelInventario() {
    }

    /** Movement keys keep working while a container screen (not the creative one, not the anvil) is open. */
    public static void andar(net.minecraft.client.Minecraft jogo) {
        axr s = jogo.s;
        if (!(s instanceof ayl) || s instanceof ayy || s instanceof azj || !QuorvelConfig.ligado("andar_inventario"))
            return;
        avy o = jogo.z;
        fisico(o.I);
        fisico(o.J);
        fisico(o.K);
        fisico(o.L);
        fisico(o.M);
    }

    private static void fisico(ava k) {
        if (k.d > 0) k.e = Keyboard.isKeyDown(k.d);
    }

    /** Hook 31: each frame of a container screen. */
    public static void tique(ayl tela, int x, int y) {
        if (quebrou || !QuorvelConfig.ligado("arrastar_shift")) return;
        if (!Mouse.isButtonDown(0) || !(Keyboard.isKeyDown(42) || Keyboard.isKeyDown(54))) {
            segurando = false;
            ultimo = null;
            return;
        }
        try {
            if (espacoEm == null) procurar();
            Object slot = espacoEm.invoke(tela, x, y);
            if (!segurando) {
                // The game's own shift-click takes the first slot.
                segurando = true;
                ultimo = slot;
                return;
            }
            if (slot == null || slot == ultimo || pilha.invoke(slot) == null) return;
            ultimo = slot;
            clicar.invoke(tela, slot, numero.getInt(slot), 0, 1);
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] arrastar com shift: " + t);
            quebrou = true;
        }
    }

    private static void procurar() throws ReflectiveOperationException {
        Method em = ayl.class.getDeclaredMethod("c", int.class, int.class);
        Class<?> tipo = em.getReturnType();
        Method clique = null;
        for (Method m : ayl.class.getDeclaredMethods()) {
            Class<?>[] p = m.getParameterTypes();
            if (m.getName().equals("a") && p.length == 4 && p[0] == tipo
                    && p[1] == int.class&& p[2] == int.class&& p[3] == int.class) {
                clique = m;
            }
        }
        // The slot's item: its one method without arguments that answers an item stack.
        Method item = null;
        for (Method m : tipo.getMethods()) {
            if (m.getParameterTypes().length == 0 && m.getReturnType() == wm.class) item = m;
        }
        if (clique == null) throw new NoSuchMethodException("ayl.a(slot, int, int, int)");
        if (item == null) throw new NoSuchMethodException(tipo.getName() + ": item");
        Field n = tipo.getDeclaredField("a");
        em.setAccessible(true);
        clique.setAccessible(true);
        n.setAccessible(true);
        pilha = item;
        numero = n;
        clicar = clique;
        espacoEm = em;
    }
}
