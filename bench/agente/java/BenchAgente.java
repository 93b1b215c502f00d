import java.lang.management.ManagementFactory;

/**
 * The transformer's cost per class over a large jar (BenchTransformador), then
 * QuorvelConfig.ligado in ns and bytes allocated per call.
 *
 *   java -cp build/bench/agente/java:build/agente/conteudo:build/testes/jogo-teste/lwjgl:/usr/share/java/asm.jar \
 *        BenchAgente [jar, default /usr/share/java/guava.jar]
 */
public final class BenchAgente {
    private BenchAgente() {
    }

    private static volatile boolean sumidouro;

    public static void main(String[] args) throws Exception {
        net.quorvel.cliente.BenchTransformador.rodar(args.length > 0 ? args[0] : "/usr/share/java/guava.jar");
        ligado();
    }

    private static void ligado() {
        com.sun.management.ThreadMXBean mx = (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
        String[] chaves = {"fps", "ping", "capas", "ping_tab", "inexistente", "anim_portal"};
        boolean x = false;
        for (int r = 0; r < 5; r++) {
            int n = 20_000_000;
            long a0 = mx.getThreadAllocatedBytes(Thread.currentThread().getId());
            long t0 = System.nanoTime();
            for (int i = 0; i < n; i++) x ^= QuorvelConfig.ligado(chaves[i % chaves.length]);
            long ns = System.nanoTime() - t0;
            long a1 = mx.getThreadAllocatedBytes(Thread.currentThread().getId());
            System.out.printf("  ligado: %.2f ns por chamada, %.4f bytes alocados por chamada%n", (double) ns / n,
                    (double) (a1 - a0) / n);
        }
        sumidouro = x;
    }
}
