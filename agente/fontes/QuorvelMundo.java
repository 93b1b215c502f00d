/** World effects reached from the game's hooks; until they are built every call keeps the game's behaviour. */
public final class QuorvelMundo {
    private QuorvelMundo() {
    }

    /** Once per HUD frame: the light sources around the player. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
    }

    /** Dynamic light. */
    public static int luz(int valor, int x, int y, int z) {
        return valor;
    }

    /** Nicer sky: sunset colours. */
    public static float[] porDoSol(float[] cores) {
        return cores;
    }

    /** Nicer sky: cloud height. */
    public static float alturaNuvens(float altura) {
        return altura;
    }

    /** Better grass: the side overlay icon of each face. */
    public static lx overlayGrama(aak mundo, int x, int y, int z, int lado) {
        return amp.p();
    }

    /** Clear water: the liquid block being drawn. */
    public static void liquido(apa bloco) {
    }

    /** Clear water: the vertex colour. */
    public static void corLiquido(bgd tess, float r, float g, float b) {
        tess.a(r, g, b);
    }
}
