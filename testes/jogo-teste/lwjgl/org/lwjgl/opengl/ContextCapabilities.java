package org.lwjgl.opengl;

/** What the stand-in card offers: OpenGL 2.0 and anisotropic filtering unless a test says otherwise. */
public final class ContextCapabilities {
    public boolean OpenGL20 = true;
    public boolean GL_EXT_texture_filter_anisotropic = true;
}
