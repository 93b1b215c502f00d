import java.io.File;
import java.util.Random;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.DisplayMode;
import org.lwjgl.opengl.GL11;

/**
 * Falling leaves in a real LWJGL window: a canopy of leaves blocks over stone, the camera under
 * it looking up a little, 20 s of frames on a fake clock through the hooked world drawing
 * (hook 40), then a picture; again with the leaves' test mode (large and red).
 * Arguments: the folder for the pictures and the game folder.
 */
public final class JanelaFolhas {
    private static final int W = 854, H = 480;
    private static long agora = 1_000_000;

    private JanelaFolhas() {
    }

    /** The tessellator's untextured quads in real GL. */
    static final class PintorFolhas extends Pintor {
        @Override
        public void quads() {
            GL11.glBegin(GL11.GL_QUADS);
        }

        @Override
        public void corVertice(float r, float g, float b, float a) {
            GL11.glColor4f(r, g, b, a);
        }

        @Override
        public void vertice(double x, double y, double z) {
            GL11.glVertex3d(x, y, z);
        }

        @Override
        public void fimQuads() {
            GL11.glEnd();
        }
    }

    public static void main(String[] args) throws Exception {
        File saida = new File(args[0]);
        saida.mkdirs();
        Display.setDisplayMode(new DisplayMode(W, H));
        Display.setTitle("Quorvel - folhas");
        Display.create();
        Pintor.atual = new PintorFolhas();
        net.minecraft.client.Minecraft.an = new File(args[1]);
        QuorvelConfig.iniciar(net.minecraft.client.Minecraft.an);
        QuorvelConfig.definirModulo("folhas", true);
        QuorvelHud.relogio = () -> agora;
        QuorvelFolhas.sorte = new Random(5);

        net.minecraft.client.Minecraft jogo = new net.minecraft.client.Minecraft();
        jogo.e = new bds();
        jogo.g.u = 0.5;
        jogo.g.v = 64;
        jogo.g.w = 0.5;
        for (int id : new int[] {1, 18}) {
            apa b = new apa();
            b.cz = id;
            apa.r[id] = b;
        }
        for (int x = -12; x <= 12; x++) {
            for (int z = -14; z <= 2; z++) {
                Instrumentos.de(jogo.e).por(x, 63, z, 1);
                Instrumentos.de(jogo.e).por(x, 69, z, 18);
            }
        }
        bgy.b = 0.5;
        bgy.c = 65.62;
        bgy.d = 0.5;

        quadros(jogo, 400);
        foto(new File(saida, "folhas.png"));
        QuorvelFolhas.TESTE = true;
        quadros(jogo, 1);
        foto(new File(saida, "folhas-teste.png"));
        Display.destroy();
        System.out.println("folhas: " + QuorvelFolhas.folhas.size() + ", falhas: " + QuorvelFolhas.falhas);
        if (QuorvelFolhas.falhas != 0 || QuorvelFolhas.folhas.isEmpty()) System.exit(1);
    }

    private static void quadros(net.minecraft.client.Minecraft jogo, int n) {
        for (int i = 0; i < n; i++) {
            agora += 50;
            GL11.glViewport(0, 0, W, H);
            GL11.glClearColor(0.55F, 0.75F, 0.95F, 1.0F);
            GL11.glClear(GL11.GL_COLOR_BUFFER_BIT);
            GL11.glMatrixMode(GL11.GL_PROJECTION);
            GL11.glLoadIdentity();
            double perto = 0.05, t = perto * Math.tan(Math.toRadians(35));
            GL11.glFrustum(-t * W / H, t * W / H, -t, t, perto, 100);
            GL11.glMatrixMode(GL11.GL_MODELVIEW);
            GL11.glLoadIdentity();
            GL11.glRotatef(-20, 1, 0, 0);
            GL11.glDisable(GL11.GL_TEXTURE_2D);
            GL11.glDisable(GL11.GL_DEPTH_TEST);
            cenario();
            // The world drawing's state when the hook runs.
            GL11.glEnable(GL11.GL_LIGHTING);
            GL11.glEnable(GL11.GL_TEXTURE_2D);
            GL11.glEnable(GL11.GL_CULL_FACE);
            new bfy().a(null, null, 0.5F);
            GL11.glDisable(GL11.GL_LIGHTING);
            GL11.glDisable(GL11.GL_TEXTURE_2D);
            GL11.glDisable(GL11.GL_CULL_FACE);
            Display.update();
        }
    }

    /** The stone floor's top and the canopy's underside, relative to the camera. */
    private static void cenario() {
        double cx = bgy.b, cy = bgy.c, cz = bgy.d;
        GL11.glBegin(GL11.GL_QUADS);
        GL11.glColor4f(0.45F, 0.45F, 0.45F, 1);
        quad(-12 - cx, 64 - cy, -14 - cz, 13 - cx, 3 - cz);
        GL11.glColor4f(0.12F, 0.30F, 0.08F, 1);
        quad(-12 - cx, 69 - cy, -14 - cz, 13 - cx, 3 - cz);
        GL11.glEnd();
    }

    private static void quad(double x1, double y, double z1, double x2, double z2) {
        GL11.glVertex3d(x1, y, z1);
        GL11.glVertex3d(x2, y, z1);
        GL11.glVertex3d(x2, y, z2);
        GL11.glVertex3d(x1, y, z2);
    }

    private static void foto(File arquivo) throws Exception {
        Foto.salvar(arquivo, W, H);
    }
}
