package org.lwjgl.opengl;

import org.lwjgl.LWJGLException;
import teste.Registro;

/** Recording stand-in: the window exists once created; every frame swap checks the GL state. */
public final class Display {
    private static boolean criada;
    /** Sample counts the stand-in card refuses, as a card without multisampling would. */
    public static final java.util.Set<Integer> recusadas = new java.util.TreeSet<Integer>();

    private Display() {
    }

    public static void create(PixelFormat formato) throws LWJGLException {
        Registro.gl("Display.create", formato.getSamples());
        if (recusadas.contains(formato.getSamples()))
            throw new LWJGLException("Could not create context (" + formato.getSamples() + " amostras)");
        criada = true;
    }

    public static boolean isCreated() {
        return criada;
    }

    public static void update() {
        String falta = GL11.desequilibrio();
        Registro.gl("Display.update", falta.isEmpty() ? "equilibrado" : falta);
    }

    public static int getWidth() {
        return 854;
    }

    public static int getHeight() {
        return 480;
    }
}
