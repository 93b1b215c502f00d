import java.util.Collection;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/** Warnings with a toast and a sound: gear about to break and potions about to end. */
public final class QuorvelAvisos {
    public static final String[] PECAS = {"Botas", "Calca", "Peitoral", "Capacete"};
    private static final String[] CHAVES = {"a0", "a1", "a2", "a3"};
    private static final int[] DANOSAS = {2, 4, 7, 9, 15, 17, 18, 19, 20};

    static long ultimo = Long.MIN_VALUE / 2;
    static final Set<String> avisados = new HashSet<String>();
    static final Map<Integer, Integer> tempoAntes = new HashMap<Integer, Integer>();

    private QuorvelAvisos() {
    }

    /** Every HUD frame; the checks run at most four times a second. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
        if (!QuorvelConfig.ligado("avisos") || jogo == null || jogo.g == null) {
            zerar();
            return;
        }
        long agora = QuorvelHud.agora();
        if (agora - ultimo < 250) return;
        ultimo = agora;
        try {
            if (jogo.b == null || !jogo.b.b()) return;
            bdv p = jogo.g;
            wm[] vestida = p.bK.b;
            for (int k = 0; k < PECAS.length && k < vestida.length; k++) peca(jogo, vestida[k], CHAVES[k], PECAS[k]);
            peca(jogo, p.bG(), "mao", "Mao");
            pocoes(jogo, p.bC());
        } catch (Throwable t) {
            // the next check tries again; the HUD goes on without a warning
        }
    }

    /** How much wear is left when the warning comes: a tenth of the item's life, at least 25. */
    static int limite(int max) {
        return Math.max(25, max / 10);
    }

    private static void peca(net.minecraft.client.Minecraft jogo, wm item, String slot, String nome) {
        if (item == null || !item.g()) return;
        int max = item.l();
        int resta = max - item.k();
        String chave = slot + ":" + item.c;
        if (resta > limite(max)) {
            avisados.remove(chave);
        } else if (avisados.add(chave)) {
            QuorvelTela.notificacao(item.c, "\u00a7cQuase quebrando!", "\u00a77" + nome + ": restam " + resta, 100);
            som(jogo, "random.break", 0.5F);
        }
    }

    private static boolean danosa(int id) {
        for (int d : DANOSAS)
            if (d == id) return true;
        return false;
    }

    private static void pocoes(net.minecraft.client.Minecraft jogo, Collection<?> efeitos) {
        if (efeitos == null) {
            tempoAntes.clear();
            return;
        }
        for (Object o : efeitos) {
            ml e = (ml) o;
            int id = e.a(), resta = e.b();
            Integer antes = tempoAntes.get(id);
            if (!danosa(id) && resta >= 1 && resta <= 100 && antes != null && antes > 100) {
                String nome = id >= 1 && id < QuorvelHud.POCOES.length ? QuorvelHud.POCOES[id] : "Efeito";
                QuorvelTela.notificacao(373, "\u00a7ePocao acabando", "\u00a77" + nome + ": 5 segundos", 80);
                som(jogo, "random.orb", 0.6F);
            }
        }
        tempoAntes.clear();
        for (Object o : efeitos) {
            ml e = (ml) o;
            tempoAntes.put(e.a(), e.b());
        }
    }

    /** Plays a game sound at the player, pitch 1; a failure is ignored. */
    public static void som(net.minecraft.client.Minecraft jogo, String nome, float volume) {
        try {
            jogo.e.a(jogo.g, nome, volume, 1.0F);
        } catch (Throwable t) {
            // a missing sound never stops the warning
        }
    }

    /** All warning state cleared. */
    static void zerar() {
        ultimo = Long.MIN_VALUE / 2;
        avisados.clear();
        tempoAntes.clear();
    }
}
