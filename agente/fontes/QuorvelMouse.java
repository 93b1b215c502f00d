import java.util.ArrayList;
import java.util.List;
import net.java.games.input.Component;
import net.java.games.input.Controller;
import net.java.games.input.ControllerEnvironment;

/**
 * Raw mouse: a daemon thread polls every mouse through JInput each millisecond and sums the
 * movement; the game's mouse reading takes the sums instead of its own values.
 */
public final class QuorvelMouse {
    static volatile boolean iniciado, disponivel;
    static final Object trava = new Object();
    static float somaX, somaY;
    static long ultimaLeitura;
    static Controller ativo;
    static long mexeuEm;
    static Controller[] mouses = new Controller[0];
    static int falhasSeguidas;
    /** The controller environment; tests put a stand-in in. */
    static ControllerEnvironment ambiente;

    private QuorvelMouse() {
    }

    /** Hook 29: after the game read the mouse movement. */
    public static void ler(avw mouse) {
        if (!QuorvelConfig.ligado("mouse_bruto")) {
            ultimaLeitura = 0;
            return;
        }
        if (!iniciado) iniciar();
        if (!disponivel) return;
        float x, y;
        synchronized (trava) {
            x = somaX;
            y = somaY;
            somaX = somaY = 0.0F;
        }
        long agora = QuorvelHud.agora();
        boolean seguida = ultimaLeitura != 0 && agora - ultimaLeitura < 250;
        ultimaLeitura = agora;
        mouse.a = seguida ? Math.round(x) : 0;
        mouse.b = seguida ? Math.round(-y) : 0;
    }

    public static boolean disponivel() {
        return disponivel;
    }

    static synchronized void iniciar() {
        if (iniciado) return;
        iniciado = true;
        try {
            ControllerEnvironment amb = ambiente != null ? ambiente : ControllerEnvironment.getDefaultEnvironment();
            List<Controller> achados = new ArrayList<Controller>();
            for (Controller c : amb.getControllers()) {
                if (c.getType() == Controller.Type.MOUSE && c.getComponent(Component.Identifier.Axis.X) != null)
                    achados.add(c);
            }
            if (achados.isEmpty()) {
                System.out.println("[QuorvelCliente] mouse sem atraso: nenhum mouse encontrado, fica o mouse do jogo");
                return;
            }
            mouses = achados.toArray(new Controller[0]);
            System.out.println("[QuorvelCliente] mouse sem atraso: " + mouses.length + " mouse(s)");
            disponivel = true;
            Thread t = new Thread(new Runnable() {
                @Override
                public void run() {
                    while (disponivel) {
                        passada();
                        try {
                            Thread.sleep(1);
                        } catch (InterruptedException e) {
                            return;
                        }
                    }
                }
            }, "QuorvelCliente-mouse");
            t.setDaemon(true);
            t.setPriority(9);
            t.start();
        } catch (Throwable t) {
            disponivel = false;
            System.err.println("[QuorvelCliente] mouse sem atraso indisponivel: " + t);
        }
    }

    /** One pass over every mouse; more than 50 failed passes in a row end the feature. */
    static void passada() {
        try {
            for (Controller m : mouses) {
                m.poll();
                Component cx = m.getComponent(Component.Identifier.Axis.X);
                Component cy = m.getComponent(Component.Identifier.Axis.Y);
                float dx = cx.getPollData(), dy = cy == null ? 0.0F : cy.getPollData();
                if (dx == 0.0F && dy == 0.0F) continue;
                synchronized (trava) {
                    long agora = QuorvelHud.agora();
                    if (ativo != null && ativo != m && agora - mexeuEm < 300) continue;
                    ativo = m;
                    mexeuEm = agora;
                    somaX += dx;
                    somaY += dy;
                }
            }
            falhasSeguidas = 0;
        } catch (Throwable t) {
            if (++falhasSeguidas > 50) {
                disponivel = false;
                System.err.println("[QuorvelCliente] mouse sem atraso desligado: " + t);
            }
        }
    }
}
