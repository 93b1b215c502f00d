import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.lwjgl.input.Mouse;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** Tooltips that fit the screen and scroll, on the test game's container screen and the recording GL. */
public class QuorvelDicasTest {
    ayl tela;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("dicas");
    }

    @Before
    public void limpo() {
        BancadaInterface.jogo();
        tela = new ayl();
        tela.m = new awv();
        tela.h = 427;
        tela.i = 240;
        QuorvelDicas.ultima = null;
        QuorvelDicas.desloc = 0;
        QuorvelDicas.empurrou = false;
        QuorvelDicas.vistaEm = Long.MIN_VALUE / 2;
        Mouse.getDWheel();
        Display.update();
    }

    private static List<String> linhas(int n, int largura) {
        List<String> l = new ArrayList<String>();
        String s = new String(new char[largura / 6]).replace('\0', 'a');
        for (int i = 0; i < n; i++) l.add(i == 0 ? "Espada" + s.substring(Math.min(6, s.length())) : s);
        return l;
    }

    @Test
    public void lugarEscalaDentroDaTela() {
        // w, h, pointer x, y -> game x, game y, drawn x, drawn y, scale (screen 427 x 240)
        Object[][] casos = {
                {60, 8, 100, 100, new float[] {112, 88, 112, 88, 1}},
                {60, 8, 400, 100, new float[] {324, 88, 324, 88, 1}},
                {60, 8, 100, 5, new float[] {112, -7, 112, 4, 1}},
                {60, 40, 100, 230, new float[] {112, 194, 112, 194, 1}},
                {60, 300, 100, 100, new float[] {112, -66, 112, 4, 232F / 308}},
                {500, 20, 10, 100, new float[] {-506, 88, 4, 88, 419F / 508}},
                {60, 1000, 100, 100, new float[] {112, -766, 112, 4, 0.5F}},
        };
        for (Object[] c : casos) {
            float[] l = QuorvelDicas.lugar((Integer) c[0], (Integer) c[1], (Integer) c[2], (Integer) c[3], 427, 240);
            assertArrayEquals(Arrays.toString(c), (float[]) c[4], l, 0.0001F);
            float s = l[4];
            if (s < 1 || l[2] != l[0] || l[3] != l[1]) {
                // Whatever was moved lies inside the screen with 4 pixels to spare, when it can.
                assertEquals(true, l[2] >= 4 && l[2] + s * (Integer) c[0] <= 427 - 4 || s == 0.5F);
                assertEquals(true, l[3] >= 4 && (l[3] + s * (Integer) c[1] <= 240 - 4 || s == 0.5F));
            }
        }
        assertEquals(8, QuorvelDicas.altura(1));
        assertEquals(30, QuorvelDicas.altura(3));
        assertEquals(16, QuorvelDicas.limiteRolagem(100, 240));
        assertEquals(504 + 8 - 240 + 16, QuorvelDicas.limiteRolagem(504, 240));
        // A notch is 12 pixels, wheel up moves the tooltip up; never beyond the limit.
        assertEquals(-12, QuorvelDicas.rolar(0, 120, 16));
        assertEquals(24, QuorvelDicas.rolar(0, -240, 30));
        assertEquals(-16, QuorvelDicas.rolar(-12, 120, 16));
        assertEquals(16, QuorvelDicas.rolar(12, -1, 16));
        assertEquals(5, QuorvelDicas.rolar(5, 0, 16));
    }

    private String dica(List<?> l, int x, int y) {
        BancadaInterface.agora += 16;
        QuorvelDicas.inicio(l, tela, x, y);
        String durante = GL11.estado();
        QuorvelDicas.fim();
        assertEquals("matriz 0", GL11.estado().substring(0, 8));
        return durante.substring(0, 8);
    }

    @Test
    public void rolagemEEmpilhamentoEquilibrados() {
        // A tooltip that fits: nothing pushed. One that is clamped: pushed and popped.
        assertEquals("matriz 0", dica(linhas(1, 60), 100, 100));
        assertEquals("matriz 1", dica(linhas(1, 60), 100, 5));
        assertEquals("matriz 0", dica(Collections.emptyList(), 100, 100));
        // Scrolling a tall tooltip: limited, kept for the same tooltip, reset for a new one.
        List<String> alta = linhas(40, 60);
        // Turns of the wheel made before the tooltip showed (the hotbar, another tooltip) do not count.
        Mouse.rodar(-1200);
        dica(alta, 100, 100);
        assertEquals(0, QuorvelDicas.desloc);
        for (int i = 0; i < 100; i++) {
            Mouse.rodar(-120);
            assertEquals("matriz 1", dica(alta, 100, 100));
        }
        int limite = QuorvelDicas.limiteRolagem(
                QuorvelDicas.lugar(60, QuorvelDicas.altura(40), 100, 100, 427, 240)[4] * QuorvelDicas.altura(40), 240);
        assertEquals(limite, QuorvelDicas.desloc);
        Mouse.rodar(120);
        dica(alta, 100, 100);
        assertEquals(limite - 12, QuorvelDicas.desloc);
        // Known by its first line and line count: other lines may change.
        List<String> outra = new ArrayList<String>(alta);
        outra.set(5, "outra linha");
        dica(outra, 100, 100);
        assertEquals(limite - 12, QuorvelDicas.desloc);
        dica(linhas(39, 60), 100, 100);
        assertEquals(0, QuorvelDicas.desloc);
        // After a pause the same tooltip keeps its offset; a wheel turned meanwhile is dropped.
        Mouse.rodar(-120);
        dica(linhas(39, 60), 100, 100);
        assertEquals(12, QuorvelDicas.desloc);
        BancadaInterface.agora += 1000;
        Mouse.rodar(-120);
        dica(linhas(39, 60), 100, 100);
        assertEquals(12, QuorvelDicas.desloc);
        // A small tooltip scrolled away from its place is pushed; with the module off it is not.
        assertEquals("matriz 0", dica(linhas(1, 60), 100, 100));
        Mouse.rodar(120);
        assertEquals("matriz 1", dica(linhas(1, 60), 100, 100));
        QuorvelConfig.definirModulo("dicas_rolagem", false);
        Mouse.rodar(120);
        assertEquals("matriz 0", dica(linhas(1, 60), 100, 100));
        assertEquals(0, QuorvelDicas.desloc);

        // The game's drawing ends in an exception (no fim): the next tooltip pops first.
        QuorvelDicas.inicio(linhas(1, 60), tela, 100, 5);
        assertEquals("matriz 0", dica(linhas(1, 60), 100, 100));
        // A failure while measuring: nothing pushed, the game draws its own.
        tela.m = new awv() {
            @Override
            public int a(String s) {
                throw new IllegalStateException("fonte quebrada");
            }
        };
        assertEquals("matriz 0", dica(linhas(1, 60), 100, 5));
        teste.Registro.tirar();
        Display.update();
        assertEquals(Arrays.asList("Display.update(\"equilibrado\")"),
                Arrays.asList(teste.Registro.tirar().stream().filter(s -> s.startsWith("Display.update")).toArray()));
    }
}
