package org.lwjgl.opengl;

public final class PixelFormat {
    private final int amostras;

    public PixelFormat() {
        this(0);
    }

    private PixelFormat(int amostras) {
        this.amostras = amostras;
    }

    public PixelFormat withSamples(int n) {
        return new PixelFormat(n);
    }

    public int getSamples() {
        return amostras;
    }
}
