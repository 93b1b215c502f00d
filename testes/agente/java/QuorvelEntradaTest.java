import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import net.java.games.input.Component;
import net.java.games.input.Controller;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.input.Keyboard;

/** Macros, the auto-clicker, freelook, the walk toggle and the raw mouse on a fake clock. */
public class QuorvelEntradaTest {
    static long agora = 5_000_000;
    net.minecraft.client.Minecraft jogo;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("entrada", () -> agora);
    }

    @Before
    public void limpo() {
        jogo = new net.minecraft.client.Minecraft();
        for (int k = 0; k < 256; k++) Keyboard.segurar(k, false);
        teste.Registro.tirar();
    }

    private static List<String> gravado(String prefixo) {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith(prefixo)) l.add(s);
        return l;
    }

    @Test
    public void macroSeguradaMandaUmaVezEDeNovoSoDepoisDe600ms() {
        int f6 = Keyboard.getKeyIndex("F6");
        QuorvelConfig.definirMacros(Arrays.asList(
                new QuorvelConfig.Macro(f6, "F6", "/bau\u0007 1"), new QuorvelConfig.Macro(f6, "F6", "/outro")));
        long[][] passos = {{1, 0}, {1, 16}, {1, 16}, {0, 16}, {1, 100}, {0, 16}, {1, 600}};
        List<String> enviados = new ArrayList<String>();
        for (long[] p : passos) {
            agora += p[1];
            Keyboard.segurar(f6, p[0] == 1);
            QuorvelMacros.tick(jogo);
            enviados.addAll(gravado("jogo chat"));
        }
        // Control characters dropped; the second macro on the same key never sends.
        assertEquals(Arrays.asList("jogo chat /bau 1", "jogo chat /bau 1"), enviados);
        // With a screen open nothing counts.
        Keyboard.segurar(f6, false);
        QuorvelMacros.tick(jogo);
        jogo.s = new axr();
        agora += 1000;
        Keyboard.segurar(f6, true);
        QuorvelMacros.tick(jogo);
        assertEquals(0, gravado("jogo chat").size());
        QuorvelConfig.definirMacros(new ArrayList<QuorvelConfig.Macro>());
    }

    @Test
    public void autoClickTaxaLimiteESemRajada() {
        int k = Keyboard.getKeyIndex("K");
        QuorvelConfig.definirModulo("autoclick", true);
        QuorvelConfig.definirAutoClick(k, -1, 0, 1);
        Keyboard.segurar(k, true);
        QuorvelAutoClick.tick(jogo);
        assertTrue(QuorvelAutoClick.ativo);
        assertEquals(
                Arrays.asList("QuorvelTela.actionBar(\"§cAuto click: §aLIGADO §7(aperte de novo para desligar)\", 50)"),
                gravado("QuorvelTela.actionBar"));
        Keyboard.segurar(k, false);
        // 1 ms at 60 frames a second: 10 clicks a frame, never more.
        for (int n = 0; n < 3; n++) {
            agora += 16;
            QuorvelAutoClick.tick(jogo);
            assertEquals(10, gravado("jogo clique 0").size());
        }
        // After a 5 s freeze: one frame's 10 clicks, then the clock jumps to now.
        agora += 5000;
        QuorvelAutoClick.tick(jogo);
        assertEquals(10, gravado("jogo clique").size());
        assertEquals(agora, QuorvelAutoClick.proximo);
        // 100 ms: 16 ms frames give a click about every sixth frame.
        QuorvelConfig.definirAutoClick(k, -1, 1, 100);
        int cliques = 0;
        for (int n = 0; n < 63; n++) {
            agora += 16;
            QuorvelAutoClick.tick(jogo);
            cliques += gravado("jogo clique 1").size();
        }
        assertEquals(10, cliques, 1);
        // Dying stops it.
        jogo.g.aS = 0;
        QuorvelAutoClick.tick(jogo);
        assertFalse(QuorvelAutoClick.ativo);
        jogo.g.aS = 20;
    }

    @Test
    public void freelookVoltaACameraEAndarParaNaTeclaDeTras() {
        int r = QuorvelConfig.freelookTecla;
        for (int visao : new int[] {0, 1}) {
            jogo.z.aa = visao;
            Keyboard.segurar(r, true);
            QuorvelFreelook.tique(jogo);
            assertEquals(1, jogo.z.aa);
            QuorvelFreelook.girar(jogo.g, 100, 1000);
            assertEquals(-90F, QuorvelFreelook.inclinacao(5F), 0);
            assertEquals(25F, QuorvelFreelook.giro(10F), 0.001);
            assertEquals("", String.join("", gravado("jogo mp.c")));
            Keyboard.segurar(r, false);
            QuorvelFreelook.tique(jogo);
            assertEquals(visao, jogo.z.aa);
            assertEquals(5F, QuorvelFreelook.inclinacao(5F), 0);
        }
        int b = QuorvelConfig.andarTecla;
        Keyboard.segurar(b, true);
        QuorvelMovimento.tick(jogo);
        Keyboard.segurar(b, false);
        QuorvelMovimento.tick(jogo);
        assertTrue(QuorvelMovimento.andando);
        assertTrue(jogo.z.I.e);
        jogo.z.K.f++;
        QuorvelMovimento.tick(jogo);
        assertFalse(QuorvelMovimento.andando);
        assertFalse(jogo.z.I.e);
        assertEquals(Arrays.asList("QuorvelTela.actionBar(\"§aAndar automatico: ligado\", 30)",
                             "QuorvelTela.actionBar(\"§7Andar automatico: desligado\", 30)"),
                gravado("QuorvelTela.actionBar"));
    }

    /** A stand-in mouse whose X and Y report the next queued movement at each poll. */
    static Controller mouse(final float[][] movimentos) {
        final int[] i = {-1};
        final Component x = componente(movimentos, i, 0), y = componente(movimentos, i, 1);
        return (Controller) Proxy.newProxyInstance(
                QuorvelEntradaTest.class.getClassLoader(), new Class<?>[] {Controller.class}, (p, m, a) -> {
                    switch (m.getName()) {
                        case "getType": return Controller.Type.MOUSE;
                        case "poll": i[0]++; return true;
                        case "getComponent":
                            return a[0] == Component.Identifier.Axis.X    ? x
                                    : a[0] == Component.Identifier.Axis.Y ? y
                                                                          : null;
                        case "hashCode": return System.identityHashCode(p);
                        case "equals": return p == a[0];
                        default: return null;
                    }
                });
    }

    static Component componente(final float[][] movimentos, final int[] i, final int eixo) {
        return (Component) Proxy.newProxyInstance(QuorvelEntradaTest.class.getClassLoader(),
                new Class<?>[] {Component.class},
                (p, m, a)
                        -> m.getName().equals("getPollData")
                        ? (Float) (i[0] < movimentos.length ? movimentos[i[0]][eixo] : 0F)
                        : null);
    }

    @Test
    public void mouseBrutoSegueOPrimeiroDeDoisMouses() {
        Controller a = mouse(new float[][] {{3, 1}, {2, 0}, {0, 0}, {0, 0}});
        Controller b = mouse(new float[][] {{50, 50}, {50, 50}, {0, 0}, {7, 0}});
        // The passes run here, not on the reading thread, so the test decides their order.
        QuorvelMouse.iniciado = true;
        QuorvelMouse.disponivel = true;
        QuorvelMouse.mouses = new Controller[] {a, b};
        QuorvelConfig.definirModulo("mouse_bruto", true);
        avw leitor = new avw();
        QuorvelMouse.ler(leitor);
        QuorvelMouse.passada();
        agora += 1;
        QuorvelMouse.passada();
        agora += 10;
        QuorvelMouse.ler(leitor);
        assertEquals(Arrays.asList(5, -1), Arrays.asList(leitor.a, leitor.b));
        // b moves again 300 ms after a last moved: now it is followed.
        QuorvelMouse.passada();
        agora += 200;
        QuorvelMouse.ler(leitor);
        assertEquals(Arrays.asList(0, 0), Arrays.asList(leitor.a, leitor.b));
        agora += 100;
        QuorvelMouse.passada();
        agora += 10;
        QuorvelMouse.ler(leitor);
        assertEquals(Arrays.asList(7, 0), Arrays.asList(leitor.a, leitor.b));
        // The first reading after a pause gives no movement.
        agora += 1000;
        QuorvelMouse.ler(leitor);
        assertEquals(Arrays.asList(0, 0), Arrays.asList(leitor.a, leitor.b));
        QuorvelConfig.definirModulo("mouse_bruto", false);
    }

    @Test
    public void mouseBrutoSemMouseFicaOMouseDoJogo() {
        QuorvelMouse.iniciado = false;
        QuorvelMouse.disponivel = false;
        QuorvelMouse.ambiente = new net.java.games.input.ControllerEnvironment() {
            @Override
            public Controller[] getControllers() {
                return new Controller[0];
            }

            @Override
            public boolean isSupported() {
                return true;
            }
        };
        QuorvelConfig.definirModulo("mouse_bruto", true);
        avw leitor = new avw();
        leitor.a = 4;
        QuorvelMouse.ler(leitor);
        assertFalse(QuorvelMouse.disponivel());
        assertEquals(4, leitor.a);
        QuorvelConfig.definirModulo("mouse_bruto", false);
    }
}
