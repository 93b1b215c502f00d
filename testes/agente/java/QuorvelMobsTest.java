import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.awt.image.BufferedImage;
import java.util.List;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** The giant's texture: built-in, replaced by the server's (top half only), reverted per connection. */
public class QuorvelMobsTest {
    private ServidorDeTeste.Par par;
    private Minecraft mc;

    @Before
    public void iniciar() throws Exception {
        par = new ServidorDeTeste.Par();
        mc = ServidorDeTeste.jaConectado();
    }

    @After
    public void zerar() throws Exception {
        par.close();
        QuorvelMobs.zerar();
    }

    private static boolean mob(String nome, byte[] png) {
        return ServidorDeTeste.tipo(98).utf(nome).i16(png.length).cru(png).enviar();
    }

    /** One drawing of the mob as hook 21 would: the uploaded image bound, or null; the GL state checked. */
    private BufferedImage desenhar(ng mob) {
        boolean nossa = QuorvelMobs.textura(mob);
        GL11.glBindTexture(3553, 0);
        Display.update();
        List<String> l = teste.Registro.tirar();
        assertEquals("Display.update(\"equilibrado\")", l.get(l.size() - 1));
        assertEquals(nossa, l.size() == 3);
        if (!nossa) return null;
        assertEquals("GL11.glBindTexture(3553, " + QuorvelMobs.textura + ")", l.get(0));
        assertEquals(1, mc.p.b.size());
        return mc.p.b.get(QuorvelMobs.textura);
    }

    private static void embutida(BufferedImage img) {
        assertEquals(64, img.getWidth());
        assertEquals(64, img.getHeight());
        // The built-in head has its face at (8, 8); the lower half stays transparent.
        assertEquals(0xFF, img.getRGB(8, 8) >>> 24);
        assertEquals(0, img.getRGB(8, 40));
    }

    @Test
    public void texturaEsperandoSoMudaSobATravaDeTirar() throws Exception {
        // While the drawing takes the waiting bytes (under the class's lock), neither a new texture
        // nor a new connection's revert may slip in between its read and its clearing.
        final byte[] png = {1, 2, 3};
        Runnable[] escritas = {() -> QuorvelMobs.recebida("gigante", png), QuorvelMobs::limpar};
        for (Runnable escrita : escritas) {
            QuorvelMobs.zerar();
            Thread t = new Thread(escrita);
            synchronized (QuorvelMobs.class) {
                t.start();
                long fim = System.nanoTime() + 10_000_000_000L;
                while (t.getState() != Thread.State.BLOCKED && t.isAlive() && System.nanoTime() < fim) Thread.yield();
                assertEquals(Thread.State.BLOCKED, t.getState());
                assertEquals(null, QuorvelMobs.doServidor);
            }
            t.join(10_000);
            assertFalse(t.isAlive());
            assertTrue(QuorvelMobs.doServidor != null);
        }
    }

    @Test
    public void soOGiganteTemTexturaNossa() throws Exception {
        assertTrue(desenhar(new ng()) == null);
        assertTrue(desenhar(new sq()) == null);
        embutida(desenhar(new rz()));
        // Another name is ignored.
        assertTrue(mob("zumbi", QuorvelSkinsTest.png(QuorvelSkinsTest.imagem(64, 32, -1))));
        embutida(desenhar(new rz()));
    }

    @Test
    public void doServidorSoAMetadeDeCimaEVoltaAEmbutida() throws Exception {
        BufferedImage img = QuorvelSkinsTest.imagem(64, 64, 0xFF00FF00);
        for (int y = 32; y < 64; y++)
            for (int x = 0; x < 64; x++) img.setRGB(x, y, 0xFFFF0000);
        assertTrue(mob("gigante", QuorvelSkinsTest.png(img)));
        BufferedImage subida = desenhar(new rz());
        assertEquals(0xFF00FF00, subida.getRGB(0, 0));
        assertEquals(0xFF00FF00, subida.getRGB(63, 31));
        assertEquals(0, subida.getRGB(0, 32));
        assertEquals(0, subida.getRGB(63, 63));

        Object[][] voltas = {
                // a message that reverts to the built-in texture
                {new byte[0]}, {"nao e png".getBytes("US-ASCII")},
                {QuorvelSkinsTest.png(QuorvelSkinsTest.imagem(64, 48, -1))}, {null}, // a new connection
        };
        for (Object[] v : voltas) {
            assertTrue(mob("gigante", QuorvelSkinsTest.png(QuorvelSkinsTest.imagem(64, 32, 0xFF0000FF))));
            assertEquals(0xFF0000FF, desenhar(new rz()).getRGB(0, 0));
            if (v[0] == null) {
                mc.g.a = new bdk();
                QuorvelCanal.tick(mc);
            } else {
                assertTrue(mob("gigante", (byte[]) v[0]));
            }
            embutida(desenhar(new rz()));
        }
    }

    @Test
    public void falhaNaoLigaNadaENaoTentaACadaQuadro() {
        final int[] tentativas = {0};
        mc.p = new bge() {
            @Override
            public int a(BufferedImage imagem) {
                tentativas[0]++;
                throw new IllegalStateException("sem memoria de video");
            }
        };
        assertTrue(desenhar(new rz()) == null);
        mc.p = new bge();
        // The failed upload is not retried each frame; the next connection tries again.
        assertTrue(desenhar(new rz()) == null);
        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        embutida(desenhar(new rz()));
        assertEquals(1, tentativas[0]);
    }
}
