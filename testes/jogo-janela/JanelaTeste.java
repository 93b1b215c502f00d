import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.DisplayMode;
import org.lwjgl.opengl.GL11;

/**
 * The test game in a real LWJGL window: frames go through the hooked in-game HUD (hook 39 and
 * the real agent), the open screen draws on top, and each scene is saved as a PNG.
 * Arguments: the folder for the pictures and the game folder.
 */
public final class JanelaTeste {
    private static net.minecraft.client.Minecraft jogo;
    private static File saida;

    private JanelaTeste() {
    }

    public static void main(String[] args) throws Exception {
        saida = new File(args[0]);
        saida.mkdirs();
        net.minecraft.client.Minecraft.an = new File(args[1]);
        Display.setDisplayMode(new DisplayMode(854, 480));
        Display.setTitle("Quorvel - jogo de teste");
        Display.create();
        Pintor.atual = new PintorGl();
        jogo = new net.minecraft.client.Minecraft();
        jogo.u.r = jogo;
        cena();

        quadros(3, 0, 0);
        foto("hud-padrao.png");

        // Forward on the left mouse button: the keystrokes block names it as the game does.
        jogo.z.I.d = -100;
        quadros(2, 0, 0);
        foto("hud-tecla-no-mouse.png");
        jogo.z.I.d = 17;

        QuorvelHudTela editor = new QuorvelHudTela(null);
        jogo.a(editor);
        quadros(2, 0, 0);
        QuorvelHudTela.arrastar(3, 150, 90, 427, 240);
        quadros(1, 0, 0);
        QuorvelHudTela.rodar(3, 2, 427, 240);
        quadros(1, 0, 0);
        int[] r = QuorvelHud.retangulos[3];
        quadros(2, r[0] + 5, r[1] + 5);
        foto("hud-editor.png");
        jogo.a((axr) null);

        QuorvelConfigTela.abaAtual = QuorvelConfigTela.ABA_HUD;
        jogo.a(new QuorvelConfigTela(null));
        int[] b = lugar(100 + QuorvelConfigTela.indice("ping"));
        quadros(2, b[0] + 4, b[1] + 4);
        foto("config-hud.png");

        QuorvelConfigTela.abaAtual = QuorvelConfigTela.ABA_MACROS;
        QuorvelConfig.definirMacros(Arrays.asList(new QuorvelConfig.Macro(64, "F6", "/bau"),
                new QuorvelConfig.Macro(65, "F7", "/spawn")));
        jogo.a(new QuorvelConfigTela(null));
        b = lugar(400);
        quadros(2, b[0] + 4, b[1] + 4);
        foto("config-macros.png");

        jogo.g = null;
        jogo.a(new QuorvelMenu());
        quadros(2, 0, 0);
        foto("menu.png");
        Display.destroy();
        System.out.println("fotos em " + saida);
    }

    /** Every HUD module on, a player with effects, armour, a held sword and items to count. */
    private static void cena() {
        QuorvelConfig.iniciar(net.minecraft.client.Minecraft.an);
        for (String m : QuorvelConfig.MODULOS) QuorvelConfig.definirModulo(m, true);
        QuorvelConfig.definirModulo("mouse_bruto", false);
        QuorvelConfig.definirHud(new HashMap<String, float[]>());
        bdv p = jogo.g;
        p.efeitos = new ArrayList<ml>(Arrays.asList(new ml(1, 1800, 1), new ml(5, 45 * 20, 0), new ml(19, 8 * 20, 0)));
        p.bK.b[3] = new wm(310, 1, 20);
        p.bK.b[2] = new wm(311, 1, 150);
        p.bK.b[0] = new wm(313, 1, 0);
        p.naMao = new wm(276, 1, 60);
        p.bK.a[0] = p.naMao;
        p.bK.a[1] = new wm(282, 3, 0);
        p.bK.a[2] = new wm(322, 5, 0);
        p.bK.a[3] = new wm(262, 64, 0);
        p.bK.a[4] = new wm(368, 2, 0);
        p.correndo = true;
        p.a.c.add(new NaLista("Jogador", 42));
        jogo.z.I.e = true;
    }

    private static int[] lugar(int id) {
        for (Object o : jogo.s.k) {
            awg b = (awg) o;
            if (b.f == id) return new int[] {b.c, b.d};
        }
        throw new IllegalStateException("sem botao " + id);
    }

    private static void quadros(int n, int mx, int my) {
        for (int i = 0; i < n; i++) {
            GL11.glViewport(0, 0, 854, 480);
            GL11.glClearColor(0.32F, 0.45F, 0.30F, 1.0F);
            GL11.glClear(GL11.GL_COLOR_BUFFER_BIT);
            GL11.glMatrixMode(GL11.GL_PROJECTION);
            GL11.glLoadIdentity();
            GL11.glOrtho(0, 427, 240, 0, -1000, 1000);
            GL11.glMatrixMode(GL11.GL_MODELVIEW);
            GL11.glLoadIdentity();
            GL11.glDisable(GL11.GL_TEXTURE_2D);
            GL11.glDisable(GL11.GL_DEPTH_TEST);
            if (jogo.g != null) jogo.w.a(0.5F, jogo.s != null, mx, my);
            if (jogo.s != null) jogo.s.a(mx, my, 0.5F);
            Display.update();
        }
    }

    private static void foto(String nome) throws Exception {
        Foto.salvar(new File(saida, nome), 854, 480);
    }
}
