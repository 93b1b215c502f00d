import java.awt.image.BufferedImage;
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
        BufferedImage img = foto("hud-padrao.png");
        fundo = img.getRGB(2 * 300 + 1, 2 * 120 + 1) & 0xFFFFFF;
        // The blocks at their default places on 427 x 240: boxes over the cleared colour, item squares.
        exigir(img, 1, 5, mistura(fundo, 0x50000000), "caixa das informacoes");
        exigir(img, 387, 143, mistura(fundo, 0xC0FFFFFF), "tecla W apertada");
        exigir(img, 367, 163, mistura(fundo, 0x70000000), "tecla A");
        exigir(img, 367, 183, mistura(fundo, 0x70000000), "botao esquerdo do mouse");
        exigir(img, 377 + 33, 77, PintorGl.corItem(310), "capacete");
        exigir(img, 377 + 33, 76 + 51 + 1, PintorGl.corItem(276), "espada na mao");
        exigir(img, 310, 222, PintorGl.corItem(282), "contador de macas");
        exigir(img, 388, 180, fundo, "fundo entre os blocos");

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
        img = foto("hud-editor.png");
        exigir(r[0] < 300 && r[2] == 87, "teclas nao arrastadas e aumentadas: " + Arrays.toString(r));
        exigir(img, r[0] - 2, r[1] + r[3] / 2, 0xFFFFFF, "contorno do bloco sob o mouse");
        exigir(img, r[0] + 31, r[1] + 1, mistura(fundo, 0xC0FFFFFF), "tecla W aumentada");
        exigir(img, 388, 150, fundo, "lugar antigo das teclas");
        jogo.a((axr) null);

        QuorvelConfigTela.abaAtual = QuorvelConfigTela.ABA_HUD;
        jogo.a(new QuorvelConfigTela(null));
        int[] b = lugar(100 + QuorvelConfigTela.indice("ping"));
        quadros(2, b[0] + 4, b[1] + 4);
        img = foto("config-hud.png");
        int painel = mistura(fundo, 0xF00C0C0D);
        exigir(img, 414, 60, painel, "painel");
        exigir(img, 20, 28, 0xE01B22, "linha do titulo");
        exigir(img, 12, 40, 0xE01B22, "aba HUD escolhida");
        exigir(img, 300, 99, 0xE01B22, "linha do botao sob o mouse");
        exigir(img, 382, 90, 0xE01B22, "chave ligada");
        exigir(img, 394, 90, 0xFAFAFA, "pino da chave");

        // Escape in the HUD editor after a move: the settings screen's footer says nothing was saved.
        QuorvelConfigTela config = (QuorvelConfigTela) jogo.s;
        b = lugar(580);
        config.a(b[0] + 4, b[1] + 4, 0);
        quadros(1, b[0] + 4, b[1] + 4);
        QuorvelHudTela.arrastar(3, 150, 90, 427, 240);
        jogo.s.a('\0', 1);
        quadros(2, b[0] + 4, b[1] + 4);
        img = foto("config-hud-nao-salvo.png");
        int amarelo = 0;
        for (int y = config.py + config.ph - 46; y < config.py + config.ph - 10; y++) {
            for (int x = config.conteudoCx - 152; x < config.px + config.pw - 112; x++) {
                if ((img.getRGB(2 * x + 1, 2 * y + 1) & 0xFFFFFF) == 0xFFFF55) amarelo++;
            }
        }
        exigir(amarelo > 100, "rodape sem o HUD nao salvo: " + amarelo);
        QuorvelConfig.definirHud(new HashMap<String, float[]>());

        QuorvelConfigTela.abaAtual = QuorvelConfigTela.ABA_MACROS;
        QuorvelConfig.definirMacros(
                Arrays.asList(new QuorvelConfig.Macro(64, "F6", "/bau"), new QuorvelConfig.Macro(65, "F7", "/spawn")));
        jogo.a(new QuorvelConfigTela(null));
        b = lugar(400);
        quadros(2, b[0] + 4, b[1] + 4);
        img = foto("config-macros.png");
        exigir(img, 12, 55, 0xE01B22, "aba Macros escolhida");
        exigir(img, 150, 165, 0xE01B22, "\"+ Novo macro\" sob o mouse");
        exigir(img, 370, 45, 0x101010, "campo do primeiro macro");
        exigir(img, 370, 67, 0x101010, "campo do segundo macro");
        exigir(img, 370, 89, painel, "sem terceiro macro");

        jogo.g = null;
        jogo.a(new QuorvelMenu());
        quadros(2, 0, 0);
        img = foto("menu.png");
        exigir(img, 113, 130, 0x2C2C30, "borda do primeiro botao do menu");
        exigir(img, 120, 127, 0x1A1A1C, "primeiro botao do menu");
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
        Instrumentos.vivo(p).efeitos =
                new ArrayList<ml>(Arrays.asList(new ml(1, 1800, 1), new ml(5, 45 * 20, 0), new ml(19, 8 * 20, 0)));
        p.bK.b[3] = new wm(310, 1, 20);
        p.bK.b[2] = new wm(311, 1, 150);
        p.bK.b[0] = new wm(313, 1, 0);
        Instrumentos.vivo(p).naMao = new wm(276, 1, 60);
        p.bK.a[0] = p.bG();
        p.bK.a[1] = new wm(282, 3, 0);
        p.bK.a[2] = new wm(322, 5, 0);
        p.bK.a[3] = new wm(262, 64, 0);
        p.bK.a[4] = new wm(368, 2, 0);
        Instrumentos.entidade(p).correndo = true;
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

    private static BufferedImage foto(String nome) throws Exception {
        return Foto.salvar(new File(saida, nome), 854, 480);
    }

    /** The cleared colour of every frame after the colour pass, read where nothing is drawn. */
    private static int fundo;

    /** A colour with alpha blended over an opaque one, as GL's source-alpha blending does. */
    static int mistura(int sob, int argb) {
        float a = (argb >>> 24) / 255F;
        int r = 0;
        for (int s = 0; s < 24; s += 8) r |= Math.round((argb >> s & 255) * a + (sob >> s & 255) * (1 - a)) << s;
        return r;
    }

    private static void exigir(boolean ok, String motivo) {
        if (!ok) throw new IllegalStateException(motivo);
    }

    /** The pixel under the scaled point (x, y) of the 427 x 240 interface, each channel within 4. */
    private static void exigir(BufferedImage img, int x, int y, int rgb, String oQue) {
        int p = img.getRGB(2 * x + 1, 2 * y + 1) & 0xFFFFFF;
        boolean ok = true;
        for (int s = 0; s < 24; s += 8) ok &= Math.abs((p >> s & 255) - (rgb >> s & 255)) <= 4;
        exigir(ok, String.format("%s em (%d, %d): %06X em vez de %06X", oQue, x, y, p, rgb & 0xFFFFFF));
    }
}
