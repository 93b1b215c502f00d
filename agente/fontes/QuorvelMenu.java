import java.awt.image.BufferedImage;
import java.io.InputStream;
import javax.imageio.ImageIO;
import org.lwjgl.opengl.GL11;

/** The network's main menu in place of the game's title screen, and the agent's pause button. */
public class QuorvelMenu extends axr {
    public static final int BOTAO_PAUSA = 77;
    static final String SITE = System.getProperty("quorvel.site", "quorvel.com.br");
    static int texFundo = -1, texEscudo = -1;
    static boolean tentouCarregar;
    static int largFundo = 16, altFundo = 9;

    /** Hook 46: the title screen, or no screen without a world, becomes this menu. */
    public static axr trocar(axr tela) {
        try {
            if (tela instanceof bkf) return new QuorvelMenu();
            if (tela == null) {
                net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
                if (jogo != null && jogo.e == null) return new QuorvelMenu();
            }
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] menu: " + t);
        }
        return tela;
    }

    /** Hook 43: the pause screen gets the agent's button. */
    public static void pausa(axl tela) {
        try {
            QuorvelBotao.por(tela,
                    new awg(BOTAO_PAUSA, tela.h / 2 - 100, tela.i / 4 + 56, 200, 20,
                            "§eQuorvelCliente §7(HUD, macros, video)"));
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] menu de pausa: " + t);
        }
    }

    /** Hook 44: true when the button was the agent's. */
    public static boolean pausaClique(axl tela, awg botao) {
        try {
            if (botao.f != BOTAO_PAUSA) return false;
            tela.g.a(new QuorvelConfigTela(tela));
            return true;
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] menu de pausa: " + t);
            return false;
        }
    }

    @Override
    public void A_() {
        QuorvelConfig.iniciar(net.minecraft.client.Minecraft.b());
        QuorvelConfig.talvezReler();
        k.clear();
        int x = h / 2, y = i / 2 + 4;
        boolean comServidor = !QuorvelConfig.servidor.isEmpty();
        QuorvelBotao.por(
                this, new QuorvelBotao(1, x - 100, y, 200, 20, comServidor ? "Entrar no Quorvel" : "Servidores"));
        QuorvelBotao.por(this, new QuorvelBotao(2, x - 100, y + 24, 98, 20, "Servidores"));
        QuorvelBotao.por(this, new QuorvelBotao(3, x + 2, y + 24, 98, 20, "Um jogador"));
        QuorvelBotao.por(this, new QuorvelBotao(4, x - 100, y + 48, 98, 20, "Opcoes"));
        QuorvelBotao.por(this, new QuorvelBotao(6, x + 2, y + 48, 98, 20, "QuorvelCliente"));
        QuorvelBotao.por(this, new QuorvelBotao(5, x - 100, y + 72, 200, 20, "Sair"));
    }

    @Override
    public boolean f() {
        return false;
    }

    @Override
    public void a(awg botao) {
        switch (botao.f) {
            case 1:
                String s = QuorvelConfig.servidor;
                if (s.isEmpty()) {
                    doTitulo(2);
                } else {
                    Object[] hp = hostEPorta(s);
                    g.a(new bdn(this, g, (String) hp[0], (Integer) hp[1]));
                }
                break;
            case 2: doTitulo(2); break;
            case 3: doTitulo(1); break;
            case 4: doTitulo(0); break;
            case 5: g.g(); break;
            case 6: g.a(new QuorvelConfigTela(this)); break;
            default: break;
        }
    }

    /** The game's title screen opens its own server list (2), world list (1) and options (0). */
    private void doTitulo(int acao) {
        bkf titulo = new bkf();
        titulo.g = g;
        titulo.m = g.q;
        titulo.h = h;
        titulo.i = i;
        titulo.a(new awg(acao, 0, 0, 200, 20, ""));
    }

    /** Host and port from "host:port": split at the last ":" (from position 1); 25565 otherwise. */
    static Object[] hostEPorta(String s) {
        int c = s.lastIndexOf(':');
        if (c < 1) return new Object[] {s, 25565};
        int porta = 25565;
        try {
            porta = Integer.parseInt(s.substring(c + 1).trim());
        } catch (NumberFormatException e) {
            // Not a number: the default port.
        }
        return new Object[] {s.substring(0, c), porta};
    }

    private void carregar() {
        tentouCarregar = true;
        BufferedImage fundo = imagem("/quorvel/fundo.jpg");
        if (fundo != null) {
            texFundo = g.p.a(fundo);
            largFundo = fundo.getWidth();
            altFundo = fundo.getHeight();
        }
        BufferedImage escudo = imagem("/quorvel/escudo.png");
        if (escudo != null) texEscudo = g.p.a(escudo);
    }

    private static BufferedImage imagem(String caminho) {
        try (InputStream in = QuorvelMenu.class.getResourceAsStream(caminho)) {
            if (in == null) throw new java.io.FileNotFoundException(caminho);
            return ImageIO.read(in);
        } catch (Throwable t) {
            System.err.println("[QuorvelCliente] imagem " + caminho + ": " + t);
            return null;
        }
    }

    private static void quad(double x1, double y1, double x2, double y2, double u1, double v1, double u2, double v2) {
        bgd t = bgd.a;
        t.b();
        t.a(x1, y2, 0.0, u1, v2);
        t.a(x2, y2, 0.0, u2, v2);
        t.a(x2, y1, 0.0, u2, v1);
        t.a(x1, y1, 0.0, u1, v1);
        t.a();
    }

    /** Texture coordinates that crop a picture evenly to cover the screen. */
    static double[] cobrir(int W, int H, int lw, int lh) {
        double escala = Math.max(W / (double) lw, H / (double) lh);
        double du = (1.0 - W / (lw * escala)) / 2.0, dv = (1.0 - H / (lh * escala)) / 2.0;
        return new double[] {du, dv, 1.0 - du, 1.0 - dv};
    }

    @Override
    public void a(int mx, int my, float parcial) {
        if (!tentouCarregar) carregar();
        int W = h, H = i;
        if (texFundo >= 0) {
            double[] uv = cobrir(W, H, largFundo, altFundo);
            g.p.c(texFundo);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            quad(0, 0, W, H, uv[0], uv[1], uv[2], uv[3]);
        } else {
            a(0, 0, W, H, 0xFF201010, 0xFF080808);
        }
        awx.a(0, 0, W, H, 0x50000000);
        a(0, H / 2 - 20, W, H, 0x00000000, 0xC0000000);
        int topo = H / 2 - 105;
        if (texEscudo >= 0) {
            GL11.glEnable(3042);
            GL11.glBlendFunc(770, 771);
            g.p.c(texEscudo);
            GL11.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
            quad(W / 2 - 24, topo, W / 2 + 24, topo + 48, 0, 0, 1, 1);
            GL11.glDisable(3042);
        }
        awv f = g.q;
        GL11.glPushMatrix();
        try {
            GL11.glTranslatef(W / 2.0F, topo + 52, 0.0F);
            GL11.glScalef(2.5F, 2.5F, 1.0F);
            f.a("QUORVEL", -f.a("QUORVEL") / 2, 0, 0xFFFFFF);
        } finally {
            GL11.glPopMatrix();
        }
        String sub = "§7Servidor PvP 1.5.2";
        f.a(sub, W / 2 - f.a(sub) / 2, topo + 76, 0xFFFFFF);
        f.a("§8QuorvelCliente " + QuorvelHud.VERSAO.replace("quorvelcliente-", ""), 2, H - 10, 0xFFFFFF);
        f.a(SITE, W - 2 - f.a(SITE), H - 10, 0xAAAAAA);
        super.a(mx, my, parcial);
    }
}
