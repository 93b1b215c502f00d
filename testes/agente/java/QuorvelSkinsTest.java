import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import javax.imageio.ImageIO;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** Player skins from the channel and from skin.png, the 64 x 64 model, on the recording GL. */
public class QuorvelSkinsTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();
    private ServidorDeTeste.Par par;
    private Minecraft mc;
    private static final String LIGAR = "GL11.glBindTexture(3553, ";
    private final bbz doJogo = new bbz();

    @Before
    public void iniciar() throws Exception {
        QuorvelConfig.iniciar(tmp.getRoot());
        par = new ServidorDeTeste.Par();
        mc = ServidorDeTeste.jaConectado("Eu");
    }

    @After
    public void zerar() throws Exception {
        par.close();
        QuorvelSkins.zerar();
    }

    /** A w x h image whose pixels all hold argb. */
    static BufferedImage imagem(int w, int h, int argb) {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) img.setRGB(x, y, argb);
        return img;
    }

    static byte[] png(BufferedImage img) throws Exception {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(img, "png", b);
        return b.toByteArray();
    }

    private static boolean skin(String jogador, byte[] png) {
        return ServidorDeTeste.tipo(97).utf(jogador).i16(png.length).cru(png).enviar();
    }

    private static sq jogador(String nome) {
        sq j = new sq();
        j.bS = nome;
        return j;
    }

    /** What a frame of this player draws as the game's hooks would: the model and whether ours was bound. */
    private Object[] desenhar(sq j) {
        bbz m = QuorvelSkins.modelo(j, doJogo);
        boolean nossa = QuorvelSkins.textura(false, j);
        GL11.glBindTexture(3553, 0);
        Display.update();
        int ligada = -1;
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("Display.update(")) assertEquals("Display.update(\"equilibrado\")", s);
            else if (s.startsWith(LIGAR) && !s.equals(LIGAR + "0)"))
                ligada = Integer.parseInt(s.substring(LIGAR.length(), s.length() - 1));
        }
        assertEquals(nossa, ligada >= 0);
        return new Object[] {m, ligada};
    }

    private BufferedImage subida(int textura) {
        return mc.p.b.get(textura);
    }

    @Test
    public void modeloPeloTamanhoEPelosBracos() throws Exception {
        Object[][] casos = {
                // image, model: "fino", "largo" or "jogo"
                {imagem(64, 64, 0), "fino"},
                {comPixel(imagem(64, 64, 0), 54, 20, 0xFF000000), "largo"},
                {comPixel(imagem(64, 64, 0), 55, 31, 0x01000000), "largo"},
                {imagem(64, 32, 0), "jogo"},
        };
        for (Object[] c : casos) {
            assertTrue(skin("Outro", png((BufferedImage) c[0])));
            Object[] d = desenhar(jogador("outro"));
            bbz m = (bbz) d[0];
            String esperado = (String) c[1];
            if (esperado.equals("jogo")) {
                assertSame(doJogo, m);
            } else {
                assertTrue(m instanceof QuorvelModelo);
                assertEquals(esperado.equals("fino"), ((QuorvelModelo) m).fino);
            }
            // The hook stores the answer in the renderer: the next frame hands our model back in.
            assertSame(m, QuorvelSkins.modelo(jogador("OUTRO"), m));
            assertSame(doJogo, QuorvelSkins.modelo(jogador("ninguem"), m));
            assertTrue((Integer) d[1] >= 0);
        }
        // One texture per player: each new skin deleted the one before.
        assertEquals(1, mc.p.b.size());
    }

    private static BufferedImage comPixel(BufferedImage img, int x, int y, int argb) {
        img.setRGB(x, y, argb);
        return img;
    }

    @Test
    public void camadaBaseOpacaESegundaCamadaTransparente() throws Exception {
        for (int h : new int[] {32, 64}) {
            assertTrue(skin("Outro", png(imagem(64, h, 0x00123456))));
            BufferedImage img = subida((Integer) desenhar(jogador("Outro"))[1]);
            assertEquals(64, img.getWidth());
            assertEquals(h, img.getHeight());
            // clang-format off
            int[][] pontos = {
                // x, y, opaque
                {0, 0, 1}, {31, 15, 1}, {32, 0, 0}, {63, 15, 0},  // head, hat
                {0, 16, 1}, {63, 31, 1},  // body, arms, legs
                {0, 32, 0}, {63, 47, 0}, {15, 48, 0}, {16, 48, 1}, {47, 63, 1}, {48, 48, 0}, {63, 63, 0},
            };
            // clang-format on
            for (int[] p : pontos) {
                if (p[1] >= h) continue;
                int px = img.getRGB(p[0], p[1]);
                assertEquals(h + ": " + p[0] + "," + p[1], p[2] == 1 ? 0xFF123456 : 0x00123456, px);
            }
        }
    }

    @Test
    public void mensagemVaziaEBytesRuinsDeixamASkinDoJogo() throws Exception {
        byte[] boa = png(imagem(64, 64, 0xFF00FF00));
        assertTrue(skin("Outro", boa));
        int t = (Integer) desenhar(jogador("Outro"))[1];
        assertTrue(t >= 0);
        // Length 0: the bytes are not read and the player has no skin of ours any more.
        assertTrue(ServidorDeTeste.tipo(97).utf("outro").i16(0).enviar());
        assertEquals(-1, desenhar(jogador("Outro"))[1]);
        assertFalse(mc.p.b.containsKey(t));

        byte[] quebrada = Arrays.copyOf(boa, 40);
        byte[][] ruins = {"nao e png".getBytes("US-ASCII"), png(imagem(64, 48, -1)), png(imagem(32, 32, -1)),
                png(imagem(128, 64, -1)), quebrada};
        PrintStream antes = System.err;
        ByteArrayOutputStream erro = new ByteArrayOutputStream();
        System.setErr(new PrintStream(erro, true));
        try {
            for (byte[] b : ruins) {
                assertTrue(skin("Outro", b));
                assertEquals(-1, desenhar(jogador("Outro"))[1]);
            }
        } finally {
            System.setErr(antes);
        }
        // Only the one that passed the header and failed to decode says so.
        String[] linhas = erro.toString().split("\n");
        assertEquals(1, linhas.length);
        assertTrue(linhas[0], linhas[0].startsWith("[QuorvelCliente] skin de Outro: "));
        assertTrue(mc.p.b.isEmpty());
        // Waiting bytes are used once: the next frame asks nothing more.
        assertTrue(QuorvelSkins.novas.isEmpty());
    }

    private File arquivo() {
        return new File(tmp.getRoot(), "quorvel/skin.png");
    }

    private void gravar(byte[] b, long quando) throws Exception {
        arquivo().getParentFile().mkdirs();
        Files.write(arquivo().toPath(), b);
        assertTrue(arquivo().setLastModified(quando));
    }

    // The own skin (message 96) queued on the connection.
    private List<byte[]> enviadas(bdk rede) {
        List<byte[]> l = new ArrayList<byte[]>();
        for (dk p : ServidorDeTeste.enviados(rede)) {
            if (p.c.length == 0 || (p.c[0] & 0xFF) != 96) continue;
            ServidorDeTeste.Leitor r = new ServidorDeTeste.Leitor(p.c);
            r.u8();
            byte[] b = r.bytes(r.u16());
            assertTrue(r.fim());
            l.add(b);
        }
        return l;
    }

    @Test
    public void aPropriaSkinVaiAoServidorDaRedeAte12288Bytes() throws Exception {
        Object[][] casos = {
                // file size (-1: no file), sent
                {-1, false},
                {0, false},
                {1, true},
                {12288, true},
                {12289, false},
        };
        long quando = 1_000_000_000_000L;
        for (Object[] c : casos) {
            int n = (Integer) c[0];
            if (n < 0) arquivo().delete();
            else gravar(new byte[n], quando += 10_000);
            mc.g.a = new bdk();
            QuorvelCanal.tick(mc);
            List<byte[]> l = enviadas(mc.g.a);
            assertEquals(n + " bytes", (Boolean) c[1] ? 1 : 0, l.size());
            if (!l.isEmpty()) assertArrayEquals(new byte[n], l.get(0));
        }
        // Another server gets no skin.
        gravar(new byte[1], quando + 10_000);
        QuorvelConfig.servidor = "localhost:1";
        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        assertTrue(enviadas(mc.g.a).isEmpty());
    }

    @Test
    public void aPropriaSkinSegueOArquivoESobreviveAReconexao() throws Exception {
        gravar(png(imagem(64, 32, 0xFF0000FF)), 1_000_000_000_000L);
        assertTrue(skin("Outro", png(imagem(64, 32, -1))));
        QuorvelSkins.conferidoEm = 0;
        int minha = (Integer) desenhar(jogador("Eu"))[1];
        assertEquals(0xFF0000FF, subida(minha).getRGB(0, 16));
        assertTrue((Integer) desenhar(jogador("Outro"))[1] >= 0);
        assertEquals(minha, QuorvelSkins.texturaMao(7));
        assertArrayEquals(new int[] {minha, 32}, QuorvelSkins.cabeca(mc, "EU"));

        // A new file within 3 s of the last look is not seen; after that it is.
        gravar(png(imagem(64, 64, 0xFFFF0000)), 1_000_000_010_000L);
        assertEquals(minha, desenhar(jogador("Eu"))[1]);
        QuorvelSkins.conferidoEm -= QuorvelSkins.POLL_MS;
        int nova = (Integer) desenhar(jogador("Eu"))[1];
        assertTrue(nova != minha);
        assertTrue(desenhar(jogador("Eu"))[0] instanceof QuorvelModelo);
        assertArrayEquals(new int[] {nova, 64}, QuorvelSkins.cabeca(mc, "eu"));

        // A new connection drops everyone else's textures at the next drawing; the own one stays.
        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        assertEquals(-1, desenhar(jogador("Outro"))[1]);
        assertEquals(nova, desenhar(jogador("Eu"))[1]);
        assertEquals(Arrays.asList(nova), new ArrayList<Integer>(mc.p.b.keySet()));

        // The file removed: the own skin goes back to the game's.
        arquivo().delete();
        QuorvelSkins.conferidoEm = 0;
        assertEquals(-1, desenhar(jogador("Eu"))[1]);
        assertEquals(7, QuorvelSkins.texturaMao(7));
        assertNull(QuorvelSkins.cabeca(mc, "Eu"));
    }

    @Test
    public void falhaDevolveOQueOJogoTinha() throws Exception {
        assertTrue(skin("Outro", png(imagem(64, 64, -1))));
        bge gestor = mc.p;
        mc.p = null;
        Object[] d = desenhar(jogador("Outro"));
        assertSame(doJogo, d[0]);
        assertEquals(-1, d[1]);
        assertTrue(QuorvelSkins.textura(true, jogador("Outro")));
        assertEquals(7, QuorvelSkins.texturaMao(7));
        assertNull(QuorvelSkins.cabeca(mc, "Outro"));
        mc.p = gestor;
        // Before any game model was seen, the given one comes back.
        QuorvelSkins.zerar();
        assertNull(QuorvelSkins.modelo(jogador("Outro"), null));
        // No name: the game's.
        assertSame(doJogo, QuorvelSkins.modelo(jogador(null), doJogo));
        assertFalse(QuorvelSkins.textura(false, jogador("")));
        assertFalse(QuorvelSkins.textura(false, null));
    }

    @Test
    public void esperaTemTeto() {
        byte[] grande = new byte[32768];
        int cabem = (int) (QuorvelSkins.MAX_BYTES_NOVOS / grande.length);
        for (int i = 0; i < cabem + 5; i++) QuorvelSkins.recebida("g" + i, grande);
        assertEquals(cabem, QuorvelSkins.novas.size());
        // A replacement for a waiting player is taken when it fits.
        QuorvelSkins.recebida("g0", new byte[1]);
        assertEquals(1, QuorvelSkins.novas.get("g0").length);
        QuorvelSkins.limpar();
        for (int i = 0; i < QuorvelSkins.MAX_NOVAS + 5; i++) QuorvelSkins.recebida("p" + i, null);
        assertEquals(QuorvelSkins.MAX_NOVAS, QuorvelSkins.novas.size());
        QuorvelSkins.recebida("", new byte[1]);
        QuorvelSkins.recebida(null, new byte[1]);
        assertEquals(QuorvelSkins.MAX_NOVAS, QuorvelSkins.novas.size());
        // Names no player of the game can have would only hold memory: 4,096 of 32 KiB each.
        QuorvelSkins.limpar();
        assertTrue(skin("abcdefghijklmnop", new byte[1]));
        assertTrue(skin("abcdefghijklmnopq", new byte[1]));
        assertEquals(Collections.singleton("abcdefghijklmnop"), QuorvelSkins.novas.keySet());
    }

    @Test
    public void partesDoModelo64() {
        for (boolean fino : new boolean[] {false, true}) {
            QuorvelModelo m = new QuorvelModelo(fino);
            float braco = fino ? 3 : 4, pivo = fino ? 2.5F : 2.0F, x = fino ? -2 : -3;
            Object[][] casos = {
                    // part, u, v, texture height, pivot, base box, layer (u, v) or none
                    {m.k, 0, 0, 32, null, new float[] {-5, 0, -1, 10, 16, 1, 0}, null},
                    {m.f, 40, 16, 64, new float[] {-5, pivo, 0}, new float[] {x, -2, -2, braco, 12, 4, 0},
                            new int[] {40, 32}},
                    {m.g, 32, 48, 64, new float[] {5, pivo, 0}, new float[] {-1, -2, -2, braco, 12, 4, 0},
                            new int[] {48, 48}},
                    {m.i, 16, 48, 64, new float[] {1.9F, 12, 0}, new float[] {-2, 0, -2, 4, 12, 4, 0},
                            new int[] {0, 48}},
                    {m.h, 0, 16, 64, new float[] {-1.9F, 12, 0}, new float[] {-2, 0, -2, 4, 12, 4, 0},
                            new int[] {0, 32}},
                    {m.e, 16, 16, 64, new float[] {0, 0, 0}, new float[] {-4, 0, -2, 8, 12, 4, 0}, new int[] {16, 32}},
            };
            for (Object[] c : casos) {
                bdi p = (bdi) c[0];
                String nome = fino + " " + c[1] + "," + c[2];
                assertEquals(nome, c[1], p.r);
                assertEquals(nome, c[2], p.s);
                assertEquals(nome, 64, (int) p.a);
                assertEquals(nome, c[3], (int) p.b);
                if (c[4] != null) assertArrayEquals(nome, (float[]) c[4], new float[] {p.c, p.d, p.e}, 0);
                assertEquals(nome, 1, p.l.size());
                assertArrayEquals(nome, (float[]) c[5], p.l.get(0), 0);
                if (c[6] == null) {
                    assertTrue(nome, p.m.isEmpty());
                    continue;
                }
                assertEquals(nome, 1, p.m.size());
                bdi camada = p.m.get(0);
                assertArrayEquals(nome, (int[]) c[6], new int[] {camada.r, camada.s});
                float[] inflada = ((float[]) c[5]).clone();
                inflada[6] = 0.25F;
                assertArrayEquals(nome, inflada, camada.l.get(0), 0);
                assertEquals(nome, 64, (int) camada.b);
            }
        }
    }
}
