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

    private static int x, y, roda;

    public static int getX() {
        return x;
    }

    public static int getY() {
        return y;
    }

    public static int getEventDWheel() {
        return roda;
    }

    public static int getEventButton() {
        return -1;
    }

    public static boolean getEventButtonState() {
        return false;
    }

    /** Pointer in window pixels (from the bottom, as LWJGL counts) and the wheel of the current event. */
    public static void apontar(int px, int py, int r) {
        x = px;
        y = py;
        roda = r;
    }

    public static void segurar(int botao, boolean sim) {
        BOTOES[botao] = sim;
    }

    private static int rodaAcumulada;

    /** The wheel moved since the last call, as LWJGL counts it (120 a notch on most systems). */
    public static int getDWheel() {
        int r = rodaAcumulada;
        rodaAcumulada = 0;
        return r;
    }

    public static void rodar(int r) {
        rodaAcumulada += r;
    }
}
