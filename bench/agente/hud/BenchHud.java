import java.io.File;
import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;

/**
 * The agent's work per HUD frame with every HUD module on, beside the test game's own HUD frame
 * without the agent's driver: microseconds and bytes allocated per frame.
 *
 *   java -cp build/bench/agente/hud:build/testes/jogo-teste/jogo:build/testes/jogo-teste/lwjgl:build/agente/conteudo:/usr/share/java/jinput.jar BenchHud
 */
public final class BenchHud {
    private static long agora = 1_000_000;

    private BenchHud() {
    }

    public static void main(String[] args) throws Exception {
        File pasta = Files.createTempDirectory("bench-hud").toFile();
        QuorvelConfig.iniciar(pasta);
        QuorvelHud.relogio = () -> agora;
        for (String m : QuorvelConfig.MODULOS) QuorvelConfig.definirModulo(m, true);
        QuorvelConfig.definirModulo("mouse_bruto", false);
        QuorvelConfig.definirHud(new HashMap<String, float[]>());
        net.minecraft.client.Minecraft jogo = new net.minecraft.client.Minecraft();
        jogo.u.r = jogo;
        jogo.q = new FonteMuda();
        bdv p = jogo.g;
        Instrumentos.vivo(p).efeitos = new ArrayList<ml>(Arrays.asList(new ml(1, 1800, 1), new ml(5, 900, 0)));
        p.bK.b[3] = new wm(310, 1, 20);
        Instrumentos.vivo(p).naMao = new wm(276, 1, 60);
        p.bK.a[1] = new wm(282, 3, 0);
        p.bK.a[3] = new wm(262, 64, 0);
        p.a.c.add(new NaLista("Jogador", 42));
        aww hud = jogo.w;
        com.sun.management.ThreadMXBean mx = (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
        long id = Thread.currentThread().getId();
        for (int r = 0; r < 5; r++) {
            int n = 200_000;
            long a0 = mx.getThreadAllocatedBytes(id), t0 = System.nanoTime();
            for (int i = 0; i < n; i++) {
                agora += 16;
                QuorvelHud.desenhar(jogo, 0.5F);
            }
            long t1 = System.nanoTime(), a1 = mx.getThreadAllocatedBytes(id);
            for (int i = 0; i < n; i++) hud.a(0.5F, false, 0, 0);
            long t2 = System.nanoTime(), a2 = mx.getThreadAllocatedBytes(id);
            teste.Registro.tirar();
            System.out.printf(
                    "  HUD do agente: %.2f us e %.1f bytes por quadro | HUD do jogo de teste: %.2f us e %.1f bytes%n",
                    (t1 - t0) / 1000.0 / n, (a1 - a0) / (double) n, (t2 - t1) / 1000.0 / n, (a2 - a1) / (double) n);
        }
        System.out.println("  quadros desenhados: " + QuorvelHud.fps + " por segundo no relogio falso; falhas: "
                + Arrays.toString(Arrays.copyOfRange(QuorvelHud.falhas, 62, 77)));
    }
}
