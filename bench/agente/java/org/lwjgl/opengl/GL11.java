package org.lwjgl.opengl;

/** GL calls that cost nothing, so the screen-text bench times and counts only the agent's own work. */
public final class GL11 {
    private static int listas;

    private GL11() {
    }

    public static void glEnable(int c) {
    }

    public static void glDisable(int c) {
    }

    public static void glBlendFunc(int s, int d) {
    }

    public static void glPushMatrix() {
    }

    public static void glPopMatrix() {
    }

    public static void glTranslatef(float x, float y, float z) {
    }

    public static void glScalef(float x, float y, float z) {
    }

    public static void glRotatef(float a, float x, float y, float z) {
    }

    public static void glDepthMask(boolean m) {
    }

    public static void glColor4f(float r, float g, float b, float a) {
    }

    public static void glBindTexture(int alvo, int t) {
    }

    public static void glMatrixMode(int m) {
    }

    public static void glLoadIdentity() {
    }

    public static int glGenLists(int n) {
        return ++listas;
    }

    public static void glNewList(int l, int m) {
    }

    public static void glEndList() {
    }

    public static void glCallList(int l) {
    }

    public static void glDeleteLists(int l, int n) {
    }
}
