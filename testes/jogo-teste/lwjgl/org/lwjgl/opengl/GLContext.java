package org.lwjgl.opengl;

/** The stand-in card's capabilities; tests change them. */
public final class GLContext {
    private static final ContextCapabilities CAPACIDADES = new ContextCapabilities();

    private GLContext() {
    }

    public static ContextCapabilities getCapabilities() {
        return CAPACIDADES;
    }
}
