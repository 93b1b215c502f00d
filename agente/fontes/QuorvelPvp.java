import org.lwjgl.opengl.GL11;

/**
 * Combat figures for the HUD: hits in a row (a hit counts once the target's hurt counter rises
 * soon after the attack), the last hit's reach, the food saturation; and the damage tint colour.
 */
public final class QuorvelPvp {
    static ng alvo;
    static long golpeEm, acertoEm;
    static int alvoMarca, combo, meuDanoAntes;
    static String alcance;
    static long alcanceEm;

    private QuorvelPvp() {
    }

    /** Hook 34: each attack of the own player on a living entity. */
    public static void ataque(sq atacante, mp alvoAtacado) {
        try {
            net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
            if (jogo == null || atacante == null || atacante != jogo.g || !(alvoAtacado instanceof ng)) return;
            long agora = QuorvelHud.agora();
            alvo = (ng) alvoAtacado;
            alvoMarca = alvo.aW;
            golpeEm = agora;
            ara mira = jogo.y;
            if (mira != null && mira.g == alvoAtacado && mira.f != null) {
                double dx = mira.f.c - atacante.u, dy = mira.f.d - atacante.v, dz = mira.f.e - atacante.w;
                alcance = duasCasas(Math.sqrt(dx * dx + dy * dy + dz * dz));
                alcanceEm = agora;
            }
        } catch (Throwable t) {
            alvo = null;
        }
    }

    /** "2,87": two decimals with a comma. */
    static String duasCasas(double v) {
        long c = Math.round(v * 100);
        long r = c % 100;
        return c / 100 + "," + (r < 10 ? "0" : "") + r;
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
        try {
            if (jogo == null || jogo.g == null) {
                combo = 0;
                alvo = null;
                return;
            }
            long agora = QuorvelHud.agora();
            int meu = jogo.g.aW;
            if (meu > meuDanoAntes) combo = 0;
            meuDanoAntes = meu;
            if (alvo != null) {
                if (agora - golpeEm >= 600) {
                    alvo = null;
                } else if (alvo.aW > alvoMarca) {
                    combo++;
                    acertoEm = agora;
                    alvo = null;
                }
            }
            if (combo > 0 && agora - acertoEm > 3000) combo = 0;
            if (alcance != null && agora - alcanceEm > 3000) alcance = null;
        } catch (Throwable t) {
            combo = 0;
            alvo = null;
        }
    }

    /** Hits in a row. */
    public static int combo(net.minecraft.client.Minecraft jogo) {
        return combo;
    }

    /** The last hit's reach as text, or null. */
    public static String alcance(net.minecraft.client.Minecraft jogo) {
        return alcance;
    }

    /** The player's food saturation; -1 without the survival interface or on failure. */
    public static float saturacao(net.minecraft.client.Minecraft jogo) {
        try {
            if (jogo.b == null || !jogo.b.b()) return -1.0F;
            return jogo.g.cn().e();
        } catch (Throwable t) {
            return -1.0F;
        }
    }

    /** Hook 35: the game's red damage tint in the chosen colour. */
    public static void corDano(float r, float g, float b, float a) {
        if (g != 0.0F || b != 0.0F || !QuorvelConfig.ligado("cor_dano")) {
            GL11.glColor4f(r, g, b, a);
            return;
        }
        int k = QuorvelInterface.cor(QuorvelConfig.danoCor);
        GL11.glColor4f(
                (k >> 16 & 255) / 255.0F * r, (k >> 8 & 255) / 255.0F * r, (k & 255) / 255.0F * r, k == 0 ? 0.55F : a);
    }

    /** Back to the start state; tests only. */
    static void zerar() {
        alvo = null;
        golpeEm = acertoEm = alcanceEm = 0;
        alvoMarca = combo = meuDanoAntes = 0;
        alcance = null;
    }
}
