package org.lwjgl.input;

/** Stand-in: no buttons held and no movement unless a test sets them. */
public final class Mouse {
    private static final boolean[] BOTOES = new boolean[8];
    private static int dx;
    private static int dy;

    private Mouse() {
    }

    public static boolean isButtonDown(int botao) {
        return botao >= 0 && botao < BOTOES.length && BOTOES[botao];
    }

    public static int getDX() {
        return dx;
    }

    public static int getDY() {
        return dy;
    }

    public static void mover(int x, int y) {
        dx = x;
        dy = y;
    }

    public static void segurar(int botao, boolean sim) {
        BOTOES[botao] = sim;
    }
}
