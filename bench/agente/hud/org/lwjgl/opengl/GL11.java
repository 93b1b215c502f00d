package org.lwjgl.opengl;

/** Bench-only GL that does nothing, so the figures are the agent's own work and allocations. */
public final class GL11 {
    private GL11() {
    }

    public static void glEnable(int c) {
    }

    public static void glDisable(int c) {
    }

    public static void glPushMatrix() {
    }

    public static void glPopMatrix() {
    }

    public static void glTranslatef(float x, float y, float z) {
    }

    public static void glScalef(float x, float y, float z) {
    }

    public static void glColor4f(float r, float g, float b, float a) {
    }

    public static void glBlendFunc(int s, int d) {
    }

    public static void glFinish() {
    }
}
