import java.lang.management.ManagementFactory;

/**
 * ns and bytes allocated per frame of one round, started when made. The frame loop stays in the
 * caller, so the JIT sees the drawing as the game's own call would reach it.
 */
final class Medir {
    /** Rounds: the first warms up and is not printed. */
    static final int VOLTAS = 5;
    private static final com.sun.management.ThreadMXBean MX =
            (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
    private final long id = Thread.currentThread().getId();
    private final long a0 = MX.getThreadAllocatedBytes(id);
    private final long t0 = System.nanoTime();

    static int quadros(int volta) {
        return volta == 0 ? 2_000 : 20_000;
    }

    void fim(String nome, int volta) {
        long ns = System.nanoTime() - t0;
        long a1 = MX.getThreadAllocatedBytes(id);
        int n = quadros(volta);
        if (volta > 0)
            System.out.printf("  %s: %.0f ns por quadro, %.1f bytes alocados por quadro%n", nome, (double) ns / n,
                    (double) (a1 - a0) / n);
    }
}
