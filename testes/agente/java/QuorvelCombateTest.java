import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Gear and potion warnings, combo, reach, saturation and the damage tint on the test game, with
 * the recording copies ahead (toasts and sounds in the record) and a fake clock.
 */
public class QuorvelCombateTest {
    net.minecraft.client.Minecraft jogo;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("combate");
    }

    @Before
    public void limpo() {
        jogo = BancadaInterface.jogo();
        QuorvelAvisos.zerar();
        QuorvelPvp.zerar();
        teste.Registro.tirar();
    }

    /** One warning check 250 ms after the last; the toasts and sounds it gave. */
    private List<String> checar() {
        BancadaInterface.agora += 250;
        QuorvelAvisos.tique(jogo);
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("QuorvelTela.notificacao(") || s.startsWith("jogo som ")) l.add(s);
        }
        return l;
    }

    private static List<String> aviso(int icone, String titulo, String texto, int ticks, String som) {
        return Arrays.asList(
                "QuorvelTela.notificacao(" + icone + ", \"" + titulo + "\", \"" + texto + "\", " + ticks + ")",
                "jogo som " + som);
    }

    @Test
    public void pecaQuaseQuebrandoAvisaUmaVezPorDesgaste() {
        // Life 200: the limit is 25 left; life 400: 40 left.
        Object[][] casos = {{200, 25}, {400, 40}, {100, 25}};
        for (Object[] c : casos) {
            QuorvelAvisos.zerar();
            int max = (Integer) c[0], limite = (Integer) c[1];
            wm capacete = new wm(310, 1, max - limite - 1);
            Instrumentos.de(capacete).maximo = max;
            jogo.g.bK.b[3] = capacete;
            assertEquals(Arrays.asList(), checar());
            capacete.e = max - limite;
            assertEquals(aviso(310, "\u00a7cQuase quebrando!", "\u00a77Capacete: restam " + limite, 100,
                                 "random.break 0.5 1.0"),
                    checar());
            capacete.e++;
            assertEquals(Arrays.asList(), checar());
            // Repaired, then worn down again: a second warning.
            capacete.e = 0;
            assertEquals(Arrays.asList(), checar());
            capacete.e = max - 3;
            assertEquals(
                    aviso(310, "\u00a7cQuase quebrando!", "\u00a77Capacete: restam 3", 100, "random.break 0.5 1.0"),
                    checar());
            jogo.g.bK.b[3] = null;
        }

        // The held item and the boots, each with its own name; a stack that does not wear out never warns.
        Instrumentos.vivo(jogo.g).naMao = new wm(276, 1, 190);
        jogo.g.bK.b[0] = new wm(313, 1, 199);
        jogo.g.bK.b[1] = new wm(1, 64, 0);
        List<String> l = checar();
        assertEquals(4, l.size());
        assertEquals(aviso(313, "\u00a7cQuase quebrando!", "\u00a77Botas: restam 1", 100, "random.break 0.5 1.0"),
                l.subList(0, 2));
        assertEquals(aviso(276, "\u00a7cQuase quebrando!", "\u00a77Mao: restam 10", 100, "random.break 0.5 1.0"),
                l.subList(2, 4));

        // At most every 250 ms; off (or no player) forgets what was warned.
        BancadaInterface.agora += 100;
        QuorvelAvisos.tique(jogo);
        QuorvelConfig.definirModulo("avisos", false);
        QuorvelAvisos.tique(jogo);
        QuorvelConfig.definirModulo("avisos", true);
        assertEquals(4, checar().size());
        // Without the survival interface: nothing.
        QuorvelAvisos.zerar();
        Instrumentos.de(jogo.b).sobrevivencia = false;
        assertEquals(Arrays.asList(), checar());
    }

    @Test
    public void pocaoAcabandoSoQuandoPassaDos100Tiques() {
        List<ml> efeitos = new ArrayList<ml>();
        Instrumentos.vivo(jogo.g).efeitos = efeitos;
        int[][] passos = {
                // speed (1), poison (19, harmful), an unknown id (25), one started at 80 ticks (strength, 5)
                {1, 105, 19, 105, 25, 103, 5, 80},
                {1, 100, 19, 100, 25, 101, 5, 75},
                {1, 95, 19, 95, 25, 96, 5, 70},
        };
        List<List<String>> vistos = new ArrayList<List<String>>();
        for (int[] p : passos) {
            efeitos.clear();
            for (int i = 0; i < p.length; i += 2) efeitos.add(new ml(p[i], p[i + 1], 0));
            vistos.add(checar());
        }
        assertEquals(
                Arrays.asList(Arrays.asList(),
                        aviso(373, "\u00a7ePocao acabando", "\u00a77Velocidade: 5 segundos", 80, "random.orb 0.6 1.0"),
                        aviso(373, "\u00a7ePocao acabando", "\u00a77Efeito: 5 segundos", 80, "random.orb 0.6 1.0")),
                vistos);
    }

    private void quadro(long ms) {
        BancadaInterface.agora += ms;
        QuorvelPvp.tique(jogo);
    }

    @Test
    public void comboAlcanceESaciedade() {
        ng alvo = new ng();
        // Two confirmed hits: combo 2; the reach from the player's position to the hit point.
        jogo.y = new ara();
        jogo.y.g = alvo;
        jogo.y.f = arc.a(jogo.g.u + 3.0, jogo.g.v, jogo.g.w + 0.5);
        for (int i = 0; i < 2; i++) {
            QuorvelPvp.ataque(jogo.g, alvo);
            quadro(50);
            alvo.aW = 10;
            quadro(50);
            alvo.aW = 0;
        }
        assertEquals(2, QuorvelPvp.combo(jogo));
        assertEquals("3,04", QuorvelPvp.alcance(jogo));
        // A hit not confirmed within 600 ms does not count.
        QuorvelPvp.ataque(jogo.g, alvo);
        quadro(600);
        alvo.aW = 10;
        quadro(16);
        assertEquals(2, QuorvelPvp.combo(jogo));
        // Gone 3 s after the last confirmed hit (3,000 ms still shows it).
        QuorvelPvp.zerar();
        alvo.aW = 0;
        QuorvelPvp.ataque(jogo.g, alvo);
        alvo.aW = 10;
        quadro(16);
        quadro(3000);
        assertEquals(1, QuorvelPvp.combo(jogo));
        quadro(1);
        assertEquals(0, QuorvelPvp.combo(jogo));
        assertNull(QuorvelPvp.alcance(jogo));
        // Gone as soon as the player is hurt.
        alvo.aW = 0;
        for (int i = 0; i < 3; i++) {
            QuorvelPvp.ataque(jogo.g, alvo);
            alvo.aW = 5 + i;
            quadro(16);
        }
        assertEquals(3, QuorvelPvp.combo(jogo));
        jogo.g.aW = 10;
        quadro(16);
        assertEquals(0, QuorvelPvp.combo(jogo));
        // Someone else's attack, or a target that is no living entity: nothing.
        alvo.aW = 0;
        QuorvelPvp.ataque(new sq(), alvo);
        QuorvelPvp.ataque(jogo.g, new mp());
        alvo.aW = 10;
        quadro(16);
        assertEquals(0, QuorvelPvp.combo(jogo));
        // No player: combo 0.
        QuorvelPvp.combo = 4;
        jogo.g = null;
        quadro(16);
        assertEquals(0, QuorvelPvp.combo(jogo));

        jogo = BancadaInterface.jogo();
        jogo.g.bN.b = 3.5F;
        assertEquals(3.5F, QuorvelPvp.saturacao(jogo), 0);
        Instrumentos.de(jogo.b).sobrevivencia = false;
        assertEquals(-1.0F, QuorvelPvp.saturacao(jogo), 0);
        jogo.b = null;
        assertEquals(-1.0F, QuorvelPvp.saturacao(jogo), 0);

        assertEquals("0,00", QuorvelPvp.duasCasas(0));
        assertEquals("2,87", QuorvelPvp.duasCasas(2.8749));
        assertEquals("10,05", QuorvelPvp.duasCasas(10.05));
    }

    @Test
    public void corDoDano() {
        Object[][] casos = {
                // colour index, the game's colour, the colour given to GL
                {2, new float[] {1.0F, 0.0F, 0.0F, 0.4F}, "1.0, 0.2509804, 0.2509804, 0.4"},
                {0, new float[] {0.8F, 0.0F, 0.0F, 0.4F}, "0.0, 0.0, 0.0, 0.55"},
                {3, new float[] {0.5F, 0.0F, 0.0F, 0.3F}, "0.1254902, 0.4392157, 0.5, 0.3"},
                {3, new float[] {1.0F, 0.4F, 0.0F, 0.5F}, "1.0, 0.4, 0.0, 0.5"},
                {3, new float[] {1.0F, 0.0F, 0.1F, 0.5F}, "1.0, 0.0, 0.1, 0.5"},
        };
        for (Object[] c : casos) {
            QuorvelConfig.definirCorDano((Integer) c[0]);
            float[] k = (float[]) c[1];
            teste.Registro.tirar();
            QuorvelPvp.corDano(k[0], k[1], k[2], k[3]);
            assertEquals(Arrays.asList("GL11.glColor4f(" + c[2] + ")"), cores());
        }
        QuorvelConfig.definirModulo("cor_dano", false);
        QuorvelPvp.corDano(1.0F, 0.0F, 0.0F, 0.4F);
        assertEquals(Arrays.asList("GL11.glColor4f(1.0, 0.0, 0.0, 0.4)"), cores());
    }

    private static List<String> cores() {
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar())
            if (s.startsWith("GL11.glColor4f")) l.add(s);
        return l;
    }

    /** The HUD's combo and reach lines over a few frames of the HUD driver. */
    @Test
    public void linhaDoComboNoHud() {
        BancadaInterface.Captura pintor = new BancadaInterface.Captura();
        Pintor.atual = pintor;
        try {
            ng alvo = new ng();
            jogo.y = new ara();
            jogo.y.g = alvo;
            jogo.y.f = arc.a(jogo.g.u + 2.0, jogo.g.v, jogo.g.w);
            List<String> linhas = new ArrayList<String>();
            // frame: the target's hurt counter, the player's own, attack?, ms after the last frame
            int[][] quadros = {{1, 0, 0, 16}, {0, 10, 0, 50}, {1, 0, 0, 400}, {0, 10, 0, 50}, {0, 0, 0, 2900},
                    {0, 0, 0, 101}, {1, 0, 0, 16}, {0, 10, 0, 16}, {1, 0, 0, 16}, {0, 10, 0, 16}, {0, 0, 10, 16}};
            for (int[] q : quadros) {
                alvo.aW = q[1];
                jogo.g.aW = q[2];
                if (q[0] == 1) QuorvelPvp.ataque(jogo.g, alvo);
                BancadaInterface.agora += q[3];
                pintor.textos.clear();
                QuorvelHud.desenhar(jogo, 0.5F);
                String combo = "-";
                for (String t : pintor.textos)
                    if (t.contains("Combo ") || t.contains("Alcance "))
                        combo = combo + "|" + t.substring(t.indexOf(' ') + 1);
                linhas.add(combo);
            }
            // Reach counts from the attack, the combo from the confirmed hit: each goes after 3 s of its own.
            assertEquals(Arrays.asList("-|Alcance 2,00", "-|Alcance 2,00", "-|Alcance 2,00", "-|Combo 2|Alcance 2,00",
                                 "-|Combo 2", "-", "-|Alcance 2,00", "-|Alcance 2,00", "-|Alcance 2,00",
                                 "-|Combo 2|Alcance 2,00", "-|Alcance 2,00"),
                    linhas);
        } finally {
            Pintor.atual = new Pintor();
        }
    }
}
