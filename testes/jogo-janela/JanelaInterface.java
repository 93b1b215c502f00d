import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.DisplayMode;
import org.lwjgl.opengl.GL11;

/**
 * The interface tweaks in a real LWJGL window of 1280 x 800 (scaled 3x, as the game scales it):
 * the own crosshair in every style and colour, the low-health edge, the chat with heads, a
 * mention and a joined repeat, and a tall tooltip kept inside the screen. Each scene is saved as
 * a PNG and a few pixels are checked. Arguments: the folder for the pictures and the game folder.
 */
public final class JanelaInterface {
    private static final int LARGURA = 1280, ALTURA = 800, ESCALA = 3;
    private static final int W = (LARGURA + ESCALA - 1) / ESCALA, H = (ALTURA + ESCALA - 1) / ESCALA;
    private static net.minecraft.client.Minecraft jogo;
    private static File saida;
    private static long agora;
    private static final List<String> FALHAS = new ArrayList<String>();

    private JanelaInterface() {
    }

    public static void main(String[] args) throws Exception {
        saida = new File(args[0]);
        saida.mkdirs();
        net.minecraft.client.Minecraft.an = new File(args[1]);
        Display.setDisplayMode(new DisplayMode(LARGURA, ALTURA));
        Display.setTitle("Quorvel - interface");
        Display.create();
        Pintor.atual = new PintorGl();
        jogo = new net.minecraft.client.Minecraft();
        jogo.c = LARGURA;
        jogo.d = ALTURA;
        QuorvelConfig.iniciar(net.minecraft.client.Minecraft.an);
        QuorvelHud.relogio = () -> agora;
        for (String m : new String[] {"mira", "vinheta", "chat_compacto", "mencao", "cabecas_chat", "dicas_rolagem"}) {
            QuorvelConfig.definirModulo(m, true);
        }

        miras();
        vinheta();
        chat();
        dica();
        Display.destroy();
        for (String f : FALHAS) System.err.println("falhou: " + f);
        System.out.println("fotos em " + saida);
        if (!FALHAS.isEmpty()) System.exit(1);
    }

    /** The game's in-game state for one frame: the scaled screen, texturing and alpha test on, a sky and grass. */
    private static void inicio() {
        GL11.glViewport(0, 0, LARGURA, ALTURA);
        GL11.glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
        GL11.glClear(GL11.GL_COLOR_BUFFER_BIT);
        GL11.glMatrixMode(GL11.GL_PROJECTION);
        GL11.glLoadIdentity();
        GL11.glOrtho(0, (double) LARGURA / ESCALA, (double) ALTURA / ESCALA, 0, -1000, 1000);
        GL11.glMatrixMode(GL11.GL_MODELVIEW);
        GL11.glLoadIdentity();
        GL11.glDisable(GL11.GL_DEPTH_TEST);
        GL11.glEnable(GL11.GL_TEXTURE_2D);
        GL11.glEnable(GL11.GL_ALPHA_TEST);
        GL11.glEnable(GL11.GL_BLEND);
        GL11.glBlendFunc(GL11.GL_SRC_ALPHA, GL11.GL_ONE_MINUS_SRC_ALPHA);
        awx gui = jogo.w;
        gui.a(0, 0, W, H * 3 / 5, 0xFF6E9FD8, 0xFFB8D2EE);
        awx.a(0, H * 3 / 5, W, H, 0xFF4F7A34);
        awx.a(0, H * 3 / 5, W, H * 3 / 5 + 4, 0xFF6B9A45);
        awx.a(W / 2 + 40, H * 3 / 5 - 50, W / 2 + 90, H * 3 / 5, 0xFF7A5A3A);
    }

    private static void hotbar() {
        awx.a(W / 2 - 91, H - 22, W / 2 + 91, H, 0xB0202020);
        for (int i = 0; i < 9; i++) awx.a(W / 2 - 89 + 20 * i, H - 20, W / 2 - 89 + 20 * i + 18, H - 2, 0x60FFFFFF);
        awx.a(W / 2 - 91, H - 23, W / 2 + 91, H - 22, 0xFF000000);
    }

    private static BufferedImage foto(String nome) throws Exception {
        BufferedImage img = Foto.salvar(new File(saida, nome), LARGURA, ALTURA);
        Display.update();
        return img;
    }

    private static void conferir(boolean ok, String o) {
        if (!ok) FALHAS.add(o);
    }

    private static int canal(int rgb, int deslocamento) {
        return rgb >> deslocamento & 255;
    }

    private static boolean perto(int rgb, int esperado) {
        for (int d = 0; d <= 16; d += 8)
            if (Math.abs(canal(rgb, d) - canal(esperado, d)) > 24) return false;
        return true;
    }

    /** Each style in its own picture, then the seven colours side by side. */
    private static void miras() throws Exception {
        int[][] estilos = {{0, 1}, {1, 2}, {2, 0}, {3, 5}};
        String[] nomes = {"cruz", "cruz-e-ponto", "ponto", "circulo"};
        int cx = (W / 2 - 7) * ESCALA + 22, cy = (H / 2 - 7) * ESCALA + 22;
        for (int n = 0; n < estilos.length; n++) {
            QuorvelConfig.definirInterface(0, estilos[n][0], estilos[n][1]);
            inicio();
            QuorvelInterface.mira(jogo.w, W / 2 - 7, H / 2 - 7, 0, 0, 16, 16);
            hotbar();
            BufferedImage img = foto("mira-" + nomes[n] + ".png");
            int cor = QuorvelInterface.CORES[estilos[n][1]];
            // The dot at the centre in the chosen colour (the cross has a gap there); an arm 4 px out.
            if (n == 0) conferir(perto(img.getRGB(cx + 4 * ESCALA, cy), cor), "braco da mira " + nomes[n]);
            else conferir(perto(img.getRGB(cx, cy), cor), "ponto da mira " + nomes[n]);
        }
        QuorvelConfig.definirInterface(0, 3, 1);
        inicio();
        for (int k = 0; k < QuorvelInterface.CORES.length; k++) {
            QuorvelConfig.definirInterface(0, k % 4, k);
            QuorvelInterface.mira(jogo.w, W / 2 - 7 + (k - 3) * 30, H / 2 - 7, 0, 0, 16, 16);
            jogo.q.a(String.valueOf(k), W / 2 - 2 + (k - 3) * 30, H / 2 + 10, 0xFFFFFFFF);
        }
        foto("mira-cores.png");
    }

    /** Two half hearts at the pulse's strongest, under the crosshair and the hotbar. */
    private static void vinheta() throws Exception {
        jogo.g.aS = 2;
        agora = Math.round(120 * Math.PI / 2);
        QuorvelConfig.definirInterface(0, 1, 1);
        inicio();
        BufferedImage antes = Foto.ler(LARGURA, ALTURA);
        QuorvelInterface.vinheta(jogo, W, H);
        QuorvelInterface.mira(jogo.w, W / 2 - 7, H / 2 - 7, 0, 0, 16, 16);
        hotbar();
        BufferedImage img = foto("vinheta.png");
        // Red over the sky at the edge: the green and blue of the sky mostly gone.
        conferir(canal(img.getRGB(3, 400), 8) < canal(antes.getRGB(3, 400), 8) / 2, "borda vermelha");
        conferir(img.getRGB(LARGURA / 2 - 120, 250) == antes.getRGB(LARGURA / 2 - 120, 250), "meio sem vinheta");
        jogo.g.aS = 20;
    }

    /** A 64 x 64 skin: hair, face, eyes and mouth on the head's front; a hat band on the second layer. */
    private static byte[] skin(int cabelo, int pele, int olhos, int chapeu) throws Exception {
        BufferedImage img = new BufferedImage(64, 64, BufferedImage.TYPE_INT_ARGB);
        for (int y = 8; y < 16; y++) {
            for (int x = 8; x < 16; x++) img.setRGB(x, y, y < 10 || x == 8 || x == 15 && y < 12 ? cabelo : pele);
        }
        img.setRGB(10, 12, 0xFFFFFFFF);
        img.setRGB(11, 12, olhos);
        img.setRGB(13, 12, olhos);
        img.setRGB(14, 12, 0xFFFFFFFF);
        for (int x = 11; x < 14; x++) img.setRGB(x, 14, 0xFF803C30);
        if (chapeu != 0)
            for (int x = 40; x < 48; x++) img.setRGB(x, 8, chapeu);
        for (int y = 16; y < 32; y++)
            for (int x = 16; x < 40; x++) img.setRGB(x, y, olhos);
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(img, "png", b);
        return b.toByteArray();
    }

    /** A message as the server sends it: hook 37 hands it to the agent on the way in. */
    private static void receber(awh chat, String m) {
        chat.a(m, 0, 0, false);
    }

    /** Heads beside the senders' lines, a highlighted mention and three repeats joined into one. */
    private static void chat() throws Exception {
        jogo.g.bS = "Joao";
        jogo.g.a.c.add(new NaLista("Joao", 20));
        jogo.g.a.c.add(new NaLista("Bob", 35));
        jogo.g.a.c.add(new NaLista("Ana", 50));
        QuorvelSkins.recebida("Bob", skin(0xFF3B2414, 0xFFE0A878, 0xFF2850C8, 0xFFC02020));
        QuorvelSkins.recebida("Ana", skin(0xFFE8C050, 0xFFF0C8A0, 0xFF30A040, 0));
        awh chat = new awh(jogo);
        receber(chat, "\u00a7eBem-vindo ao servidor!");
        receber(chat, "\u00a77[VIP] \u00a7fAna\u00a77: \u00a7fbora pro x1?");
        receber(chat, "<Bob> joao, vem pro PvP");
        for (int i = 0; i < 3; i++) receber(chat, "\u00a7cO evento comeca em 1 minuto");
        receber(chat, "<Ana> gg");
        // Heads are drawn from 8 x 8 pixels: sharp, as the game's textures are.
        for (String nome : new String[] {"Bob", "Ana"}) {
            GL11.glBindTexture(GL11.GL_TEXTURE_2D, QuorvelSkins.cabeca(jogo, nome)[0]);
            GL11.glTexParameteri(GL11.GL_TEXTURE_2D, GL11.GL_TEXTURE_MIN_FILTER, GL11.GL_NEAREST);
            GL11.glTexParameteri(GL11.GL_TEXTURE_2D, GL11.GL_TEXTURE_MAG_FILTER, GL11.GL_NEAREST);
            GL11.glBindTexture(GL11.GL_TEXTURE_2D, 0);
        }
        inicio();
        hotbar();
        // The game's chat: newest line at the bottom, 9 pixels a line, on a dark box.
        int base = H - 28;
        for (int i = 0; i < Instrumentos.linhas(chat).size(); i++) {
            int y = base - 9 * i;
            awx.a(2, y - 9, 2 + chat.f() + 4, y, 0x80000000);
            QuorvelChat.linha(jogo.q, ((LinhaChat) Instrumentos.linhas(chat).get(i)).texto(), 2, y - 8, 0xFFFFFFFF);
        }
        BufferedImage img = foto("chat.png");
        conferir(Instrumentos.linhas(chat).size() == 5, "cinco linhas no chat: " + Instrumentos.linhas(chat).size());
        // Bob's line is the third from the bottom: his face's skin colour beside it.
        int y = (base - 9 * 2 - 8 + 5) * ESCALA + 1, x = (2 + 3) * ESCALA + 1;
        conferir(perto(img.getRGB(x, y), 0xE0A878), "rosto do Bob " + Integer.toHexString(img.getRGB(x, y)));
    }

    /** A tall tooltip opened near the bottom-right: smaller, inside the screen. */
    private static void dica() throws Exception {
        ayl tela = new ayl();
        tela.a(jogo, W, H);
        List<String> linhas = new ArrayList<String>();
        linhas.add("\u00a7bEspada de diamante");
        String[] encantos = {"Afiada V", "Aspecto flamejante II", "Repulsao II", "Inquebravel III", "Saque III"};
        for (String e : encantos) linhas.add("\u00a77" + e);
        for (int i = 1; i <= 22; i++) linhas.add("\u00a75\u00a7oLinha de historia " + i + " da espada lendaria");
        inicio();
        tela.a(0, 0, W, H, 0xC0101010, 0xD0101010);
        int px = W / 2 - 88, py = H / 2 - 83;
        awx.a(px, py, px + 176, py + 166, 0xFFC6C6C6);
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 9; c++)
                awx.a(px + 7 + 18 * c, py + 83 + 18 * r, px + 7 + 18 * c + 16, py + 83 + 18 * r + 16, 0xFF8B8B8B);
        }
        tela.a(linhas, W - 60, H - 30);
        BufferedImage img = foto("dica.png");
        // The tooltip's dark background, border included, lies inside the window.
        int fundo = 0;
        boolean fora = false;
        for (int yy = 0; yy < ALTURA; yy++) {
            for (int xx = 0; xx < LARGURA; xx++) {
                int p = img.getRGB(xx, yy) & 0xFFFFFF;
                if (!perto(p, 0x100010)) continue;
                fundo++;
                if (xx == 0 || yy == 0 || xx == LARGURA - 1 || yy == ALTURA - 1) fora = true;
            }
        }
        conferir(fundo > 10_000, "fundo da dica: " + fundo);
        conferir(!fora, "dica dentro da tela");
    }
}
