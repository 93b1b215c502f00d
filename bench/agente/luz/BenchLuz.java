import java.lang.management.ManagementFactory;
import net.minecraft.client.Minecraft;

/**
 * The dynamic-light filter as chunk building calls it (every block of 16 chunk sections, 16 x 16 x
 * 16 each), with 0, 1, 8 and 24 light sources, beside the game's value passed through unchanged
 * by a function of the same shape: ns and bytes allocated per call.
 *
 *   java -cp build/bench/agente/luz:build/testes/jogo-teste/jogo:build/testes/jogo-teste/lwjgl:build/agente/conteudo BenchLuz
 */
public final class BenchLuz {
    private static final int VOLTAS = 6, LADO = 64, ALTURA = 64;
    private static final com.sun.management.ThreadMXBean MX =
            (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
    private static long agora = 1_000_000;
    static int soma;

    private BenchLuz() {
    }

    /** The reference: the game's value as it comes. */
    static int mesma(int valor, int x, int y, int z) {
        return valor;
    }

    private static int varrerLuz() {
        int s = 0;
        for (int x = 0; x < LADO; x++)
            for (int z = 0; z < LADO; z++)
                for (int y = 40; y < 40 + ALTURA; y++) s += QuorvelMundo.luz(15 << 20 | (y & 3) << 4, x, y, z);
        return s;
    }

    private static int varrerMesma() {
        int s = 0;
        for (int x = 0; x < LADO; x++)
            for (int z = 0; z < LADO; z++)
                for (int y = 40; y < 40 + ALTURA; y++) s += mesma(15 << 20 | (y & 3) << 4, x, y, z);
        return s;
    }

    private static void fontes(Minecraft mc, int n) {
        mc.e.e.subList(1, mc.e.e.size()).clear();
        for (int i = 0; i < n; i++) {
            ng e = new ng();
            Instrumentos.vivo(e).naMao = new wm(i % 2 == 0 ? 50 : 89, 1, 0);
            double x = 4 + (i * 7) % 56, y = 50 + (i * 5) % 40, z = 4 + (i * 11) % 56;
            e.u = x;
            e.v = y;
            e.w = z;
            e.E.a = x - 0.3;
            e.E.d = x + 0.3;
            e.E.b = y;
            e.E.e = y + 1.8;
            e.E.c = z - 0.3;
            e.E.f = z + 0.3;
            mc.e.e.add(e);
        }
        agora += 50;
        QuorvelMundo.tique(mc);
        if (QuorvelMundo.fontes != n) throw new IllegalStateException("fontes: " + QuorvelMundo.fontes);
    }

    public static void main(String[] args) {
        QuorvelHud.relogio = () -> agora;
        QuorvelConfig.definirModulo("luz_dinamica", true);
        Minecraft mc = new Minecraft();
        mc.e = new bds();
        mc.g.u = 32;
        mc.g.v = 64;
        mc.g.w = 32;
        mc.e.e.add(mc.g);
        long id = Thread.currentThread().getId();
        int chamadas = LADO * LADO * ALTURA;
        System.out.printf("luz: %d chamadas por medida (%d x %d x %d blocos); a primeira volta aquece%n", chamadas,
                LADO, LADO, ALTURA);
        for (int volta = 0; volta < VOLTAS; volta++) {
            for (int n : new int[] {0, 1, 8, 24}) {
                fontes(mc, n);
                long a0 = MX.getThreadAllocatedBytes(id), t0 = System.nanoTime();
                soma += varrerLuz();
                long t1 = System.nanoTime(), a1 = MX.getThreadAllocatedBytes(id);
                soma += varrerMesma();
                long t2 = System.nanoTime(), a2 = MX.getThreadAllocatedBytes(id);
                if (volta > 0)
                    System.out.printf(
                            "  %2d fonte(s): luz %.2f ns e %.3f bytes por chamada | valor do jogo: %.2f ns e %.3f bytes%n",
                            n, (t1 - t0) / (double) chamadas, (a1 - a0) / (double) chamadas,
                            (t2 - t1) / (double) chamadas, (a2 - a1) / (double) chamadas);
            }
        }
        System.out.println("  (soma " + soma + ")");
    }
}
