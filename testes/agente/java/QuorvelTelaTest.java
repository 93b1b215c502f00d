import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.lwjgl.opengl.Display;

/** Titles, action bar, toasts and corner texts on a fixed clock, drawn through the recording GL. */
public class QuorvelTelaTest {
    private Minecraft mc;

    @Before
    public void iniciar() {
        mc = ServidorDeTeste.conectado();
        QuorvelTela.relogio = 10_000;
        teste.Registro.tirar();
    }

    @After
    public void zerar() {
        QuorvelTela.relogio = 0;
        QuorvelTela.limpar();
    }

    // Draws a frame at the time and gives the texts drawn; the GL state must come back balanced.
    private List<String> quadro(long t) {
        QuorvelTela.relogio = t;
        QuorvelTela.desenhar(mc, 480, 270, new bhi());
        Display.update();
        List<String> textos = new ArrayList<String>();
        String equilibrio = null;
        for (String l : teste.Registro.tirar()) {
            if (l.startsWith("jogo awv.a ")) textos.add(l.substring(11));
            if (l.startsWith("Display.update(")) equilibrio = l;
        }
        assertEquals("Display.update(\"equilibrado\")", equilibrio);
        return textos;
    }

    @Test
    public void filaDeAvisos() {
        for (int i = 1; i <= 13; i++) QuorvelTela.notificacao(0, "aviso " + i, "", 20);
        assertEquals(12, QuorvelTela.avisos.size());
        assertEquals("aviso 2", QuorvelTela.avisos.get(0).titulo);

        QuorvelTela.limpar();
        for (int i = 1; i <= 5; i++) QuorvelTela.notificacao(i == 1 ? 1 : 0, "aviso " + i, "texto", 20 * i);
        List<String> vistos = quadro(10_000);
        assertEquals(6, vistos.size()); // title and text of three
        assertEquals("aviso 3", vistos.get(4));
        assertEquals(0, QuorvelTela.avisos.get(3).inicio);
        // The first (1 s) is over; the fourth starts its own time now.
        vistos = quadro(11_000);
        assertEquals("aviso 2", vistos.get(0));
        assertEquals("aviso 4", vistos.get(4));
        assertEquals(11_000, QuorvelTela.avisos.get(2).inicio);
        assertEquals(0, QuorvelTela.avisos.get(3).inicio);
        // The fourth keeps its whole 4 s from when it appeared.
        quadro(14_999);
        assertEquals("aviso 4", QuorvelTela.avisos.get(0).titulo);
        quadro(15_000);
        assertEquals("aviso 5", QuorvelTela.avisos.get(0).titulo);
    }

    @Test
    public void deslizeEIcone() {
        float[][] casos = {{0, 5000, 0}, {125, 5000, 0.5F}, {250, 5000, 1}, {4000, 5000, 1}, {4875, 5000, 0.5F}};
        for (float[] c : casos) assertEquals(c[2], QuorvelTela.deslize((long) c[0], (long) c[1]), 1e-6);
        QuorvelTela.notificacao(1, "com", "", 100);
        QuorvelTela.notificacao(2, "sem item", "", 100);
        QuorvelTela.notificacao(40000, "fora", "", 100);
        QuorvelTela.relogio = 20_000;
        QuorvelTela.desenhar(mc, 480, 270, new bhi());
        Display.update();
        int icones = 0;
        for (String l : teste.Registro.tirar())
            if (l.startsWith("jogo bhi.icone")) icones++;
        assertEquals(1, icones);
    }

    @Test
    public void tituloZeroVinteZeroFicaUmSegundoInteiro() {
        QuorvelTela.titulo("Grande", "", 0, 20, 0);
        for (long t : new long[] {0, 500, 1000}) assertEquals(1.0F, QuorvelTela.opacidadeTitulo(t), 0);
        assertEquals(0, QuorvelTela.opacidadeTitulo(1001), 0);
        assertEquals(1, quadro(11_000).size());
        assertTrue(quadro(11_001).isEmpty());
        assertNull(QuorvelTela.titulo);

        QuorvelTela.relogio = 10_000;
        QuorvelTela.titulo("T", "sub", 10, 10, 10);
        long[][] alfas = {{0, 8}, {250, 127}, {500, 255}, {1000, 255}, {1250, 127}, {1499, 8}};
        for (long[] c : alfas) assertEquals(c[1], QuorvelTela.alfa(QuorvelTela.opacidadeTitulo(c[0])));
        assertEquals(2, quadro(10_700).size());
    }

    @Test
    public void tituloSoSaiNoFimDoTempo() {
        long[][] casos = {
                // fade-in, stay, fade-out (ticks), ms after the arrival of each frame drawn; title kept after each
                {10, 20, 10, 0, 250, 1500, 2000},
                {1, 0, 0, 0, 50},
                {0, 0, 0, 0},
        };
        for (long[] c : casos) {
            QuorvelTela.relogio = 10_000;
            QuorvelTela.titulo("T", "", (int) c[0], (int) c[1], (int) c[2]);
            long total = (c[0] + c[1] + c[2]) * 50;
            for (int i = 3; i < c.length; i++) {
                quadro(10_000 + c[i]);
                assertEquals(java.util.Arrays.toString(c) + " em " + c[i], "T", QuorvelTela.titulo);
            }
            assertTrue(quadro(10_000 + total + 1).isEmpty());
            assertNull(QuorvelTela.titulo);
        }
    }

    @Test
    public void itemDoIconeFeitoUmaVezPorAviso() {
        final List<Object> itens = new ArrayList<Object>();
        bhi desenhista = new bhi() {
            @Override
            public void b(awv fonte, bge texturas, wm item, int x, int y) {
                itens.add(item);
            }
        };
        QuorvelTela.notificacao(1, "um", "", 100);
        QuorvelTela.notificacao(1, "dois", "", 100);
        for (long t = 20_000; t < 20_048; t += 16) {
            QuorvelTela.relogio = t;
            QuorvelTela.desenhar(mc, 480, 270, desenhista);
        }
        assertEquals(6, itens.size());
        java.util.Set<Object> distintos =
                java.util.Collections.newSetFromMap(new java.util.IdentityHashMap<Object, Boolean>());
        distintos.addAll(itens);
        assertEquals(2, distintos.size());
        assertEquals(1, ((wm) itens.get(0)).c);
    }

    @Test
    public void fonteQueFalhaNaBarraNaoDeixaAMisturaLigada() {
        mc.q = new awv() {
            @Override
            public int a(String s, int x, int y, int cor) {
                throw new IllegalStateException("fonte quebrada");
            }
        };
        QuorvelTela.actionBar("barra", 0);
        try {
            QuorvelTela.desenhar(mc, 480, 270, new bhi());
            fail("a falha da fonte chega ao HUD");
        } catch (IllegalStateException esperado) {
            assertFalse(org.lwjgl.opengl.GL11.glIsEnabled(3042));
        }
    }

    @Test
    public void barraSomeNoFim() {
        QuorvelTela.actionBar("barra", 0);
        assertEquals(10_050, QuorvelTela.barraAte);
        assertEquals(1, quadro(10_049).size());
        assertTrue(quadro(10_050).isEmpty());
        assertNull(QuorvelTela.barra);
    }

    @Test
    public void trintaEDoisCantos() {
        for (int i = 0; i < 32; i++) QuorvelTela.elemento("id" + i, i, 31 - i, "t" + i);
        QuorvelTela.elemento("id32", 0, 0, "novo");
        assertEquals(32, QuorvelTela.elementos.size());
        QuorvelTela.elemento("id0", 0, 99, "trocado");
        assertEquals("trocado", QuorvelTela.elementos.get("id0").texto);
        QuorvelTela.removerElemento("id1");
        QuorvelTela.elemento("id32", 1, 0, "agora cabe");
        assertEquals(32, QuorvelTela.elementos.size());
    }

    @Test
    public void cantosPorOrdemEChegada() {
        QuorvelTela.elemento("c", 2, 5, "segundo");
        QuorvelTela.elemento("a", 2, 1, "primeiro");
        QuorvelTela.elemento("b", 2, 5, "terceiro");
        QuorvelTela.elemento("c", 2, 5, "segundo de novo"); // replaced in place: still before b
        QuorvelTela.elemento("d", 1, 0, "direita");
        List<String> vistos = quadro(10_000);
        assertEquals(java.util.Arrays.asList("direita", "primeiro", "segundo de novo", "terceiro"), vistos);
    }
}
