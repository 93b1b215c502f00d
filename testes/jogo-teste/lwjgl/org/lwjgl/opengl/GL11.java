package org.lwjgl.opengl;

import java.nio.ByteBuffer;
import java.util.Set;
import java.util.TreeSet;
import teste.Registro;

/**
 * Recording stand-in for the GL calls the game and the agent make. It keeps the state a frame
 * must leave as it found it: matrix and attribute stack depths, enabled capabilities and the
 * bound texture.
 */
public final class GL11 {
    public static final int GL_FOG = 2912;
    public static final int GL_BLEND = 3042;
    public static final int GL_TEXTURE_2D = 3553;
    public static final int GL_MODELVIEW = 5888;
    public static final int GL_TEXTURE = 5890;

    private static int pilhaModelo;
    private static int pilhaTextura;
    private static int pilhaAtributos;
    private static int modo = GL_MODELVIEW;
    private static int textura;
    private static final Set<Integer> LIGADOS = new TreeSet<Integer>();
    private static boolean semProfundidade;
    private static int listas;
    private static int listaAberta;
    private static final Set<Integer> VIVAS = new TreeSet<Integer>();
    private static final java.util.ArrayDeque<Object[]> ATRIBUTOS = new java.util.ArrayDeque<Object[]>();

    private GL11() {
    }

    /** What the frame left unbalanced, empty when nothing; resets the state for the next frame. */
    static String desequilibrio() {
        StringBuilder sb = new StringBuilder();
        if (pilhaModelo != 0) sb.append("matriz ").append(pilhaModelo).append(' ');
        if (pilhaTextura != 0) sb.append("matriz de textura ").append(pilhaTextura).append(' ');
        if (pilhaAtributos != 0) sb.append("atributos ").append(pilhaAtributos).append(' ');
        if (modo != GL_MODELVIEW) sb.append("modo ").append(modo).append(' ');
        if (!LIGADOS.isEmpty()) sb.append("ligados ").append(LIGADOS).append(' ');
        if (textura != 0) sb.append("textura ").append(textura).append(' ');
        if (semProfundidade) sb.append("sem escrita de profundidade ");
        if (listaAberta != 0) sb.append("lista aberta ").append(listaAberta).append(' ');
        if (GL20.programaAtual != 0) sb.append("programa ").append(GL20.programaAtual).append(' ');
        ATRIBUTOS.clear();
        GL20.programaAtual = 0;
        if (suave) sb.append("sombreado suave ");
        if (primitiva != -1) sb.append("glBegin sem glEnd ");
        suave = false;
        primitiva = -1;
        pilhaModelo = pilhaTextura = pilhaAtributos = textura = listaAberta = 0;
        semProfundidade = false;
        modo = GL_MODELVIEW;
        LIGADOS.clear();
        return sb.toString().trim();
    }

    public static void glEnable(int cap) {
        Registro.gl("GL11.glEnable", cap);
        LIGADOS.add(cap);
    }

    public static void glDisable(int cap) {
        Registro.gl("GL11.glDisable", cap);
        LIGADOS.remove(cap);
    }

    public static void glPushMatrix() {
        if (modo == GL_TEXTURE) pilhaTextura++;
        else pilhaModelo++;
    }

    public static void glPopMatrix() {
        if (modo == GL_TEXTURE) pilhaTextura--;
        else pilhaModelo--;
    }

    public static void glPushAttrib(int mascara) {
        pilhaAtributos++;
        ATRIBUTOS.push(new Object[] {mascara, new TreeSet<Integer>(LIGADOS), textura, semProfundidade, modo});
    }

    public static void glPopAttrib() {
        pilhaAtributos--;
        if (ATRIBUTOS.isEmpty()) return;
        // What GL restores for the bits pushed: enables, the bound texture, depth writes, matrix mode.
        Object[] a = ATRIBUTOS.pop();
        int m = (Integer) a[0];
        if ((m & 0x2000) != 0) {
            LIGADOS.clear();
            @SuppressWarnings("unchecked") Set<Integer> antes = (Set<Integer>) a[1];
            LIGADOS.addAll(antes);
        }
        if ((m & 0x40000) != 0) textura = (Integer) a[2];
        if ((m & 0x100) != 0) semProfundidade = (Boolean) a[3];
        if ((m & 0x1000) != 0) modo = (Integer) a[4];
    }

    public static void glMatrixMode(int m) {
        modo = m;
    }

    public static void glLoadIdentity() {
    }

    public static void glBindTexture(int alvo, int t) {
        Registro.gl("GL11.glBindTexture", alvo, t);
        textura = t;
    }

    public static void glRotatef(float a, float x, float y, float z) {
        Registro.gl("GL11.glRotatef", a, x, y, z);
    }

    public static void glTranslatef(float x, float y, float z) {
    }

    public static void glScalef(float x, float y, float z) {
    }

    public static void glColor4f(float r, float g, float b, float a) {
        Registro.gl("GL11.glColor4f", r, g, b, a);
    }

    public static void glLineWidth(float l) {
        Registro.gl("GL11.glLineWidth", l);
        largura = l;
    }

    public static void glBlendFunc(int s, int d) {
    }

    public static void glDepthMask(boolean m) {
        semProfundidade = !m;
    }

    public static boolean glIsEnabled(int cap) {
        return LIGADOS.contains(cap);
    }

    /** Display lists: made, compiled, called and deleted; the live ones are kept. */
    public static int glGenLists(int n) {
        int l = ++listas;
        VIVAS.add(l);
        return l;
    }

    public static void glNewList(int lista, int modo) {
        if (listaAberta != 0) throw new IllegalStateException("lista dentro de lista");
        Registro.gl("GL11.glNewList", lista, modo);
        listaAberta = lista;
    }

    public static void glEndList() {
        listaAberta = 0;
    }

    public static void glCallList(int lista) {
        Registro.gl("GL11.glCallList", lista);
    }

    public static void glDeleteLists(int lista, int n) {
        Registro.gl("GL11.glDeleteLists", lista, n);
        VIVAS.remove(lista);
    }

    /** Display lists made and not deleted. */
    public static Set<Integer> listasVivas() {
        return new TreeSet<Integer>(VIVAS);
    }

    public static void glFinish() {
    }

    public static void glTexImage2D(int alvo, int nivel, int interno, int largura, int altura, int borda, int formato,
            int tipo, ByteBuffer pixels) {
        Registro.gl("GL11.glTexImage2D", largura, altura);
    }

    public static final int GL_CULL_FACE = 2884;
    public static final int GL_ALPHA_TEST = 3008;
    public static final int GL_QUADS = 7;
    public static final int GL_LINE_LOOP = 2;
    public static final int GL_SMOOTH = 7425;
    public static final int GL_FLAT = 7424;

    private static boolean suave;
    private static int primitiva = -1;
    private static int vertices;
    private static float largura = 1.0F;

    public static void glShadeModel(int m) {
        Registro.gl("GL11.glShadeModel", m);
        suave = m == GL_SMOOTH;
    }

    public static void glBegin(int m) {
        if (primitiva != -1) throw new IllegalStateException("glBegin dentro de glBegin");
        Registro.gl("GL11.glBegin", m);
        primitiva = m;
    }

    public static void glEnd() {
        if (primitiva == -1) throw new IllegalStateException("glEnd sem glBegin");
        primitiva = -1;
    }

    /** Vertices are counted, not recorded; with falharEm set, that vertex throws (a driver failure). */
    public static void glVertex2f(float x, float y) {
        if (primitiva == -1) throw new IllegalStateException("vertice fora de glBegin");
        vertices++;
        if (falharEm > 0 && --falharEm == 0) throw new IllegalStateException("falha do driver");
    }

    public static int falharEm;

    public static void glTexCoord2f(float u, float v) {
    }

    /** Vertices given since the last call. */
    public static int tirarVertices() {
        int n = vertices;
        vertices = 0;
        return n;
    }

    /**
     * The state a drawing step must leave as it found it: stacks, matrix mode, enabled
     * capabilities, bound texture, depth writes, shading, an open glBegin and the line width.
     */
    public static String estado() {
        return "matriz " + pilhaModelo + " textura " + pilhaTextura + " atributos " + pilhaAtributos + " modo " + modo
                + " ligados " + LIGADOS + " ligada " + textura + " profundidade " + !semProfundidade + " suave " + suave
                + " glBegin " + primitiva + " linha " + largura;
    }

    // Full-screen passes: projection, quads, texture objects made and deleted, framebuffer copies.

    private static int texturas = 1000;
    private static final Set<Integer> TEXTURAS_VIVAS = new TreeSet<Integer>();
    /** What the stand-in card answers for GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT. */
    public static float maxAnisotropia = 16.0F;

    public static void glOrtho(double l, double r, double b, double t, double n, double f) {
        Registro.gl("GL11.glOrtho", l, r, b, t, n, f);
    }

    public static int glGenTextures() {
        int t = ++texturas;
        TEXTURAS_VIVAS.add(t);
        return t;
    }

    public static void glDeleteTextures(int t) {
        Registro.gl("GL11.glDeleteTextures", t);
        TEXTURAS_VIVAS.remove(t);
    }

    /** Texture objects made and not deleted. */
    public static Set<Integer> texturasVivas() {
        return new TreeSet<Integer>(TEXTURAS_VIVAS);
    }

    public static void glTexParameteri(int alvo, int nome, int valor) {
        Registro.gl("GL11.glTexParameteri", alvo, nome, valor);
    }

    public static void glTexParameterf(int alvo, int nome, float valor) {
        Registro.gl("GL11.glTexParameterf", alvo, nome, valor);
    }

    public static float glGetFloat(int nome) {
        return nome == 34047 ? maxAnisotropia : 0.0F;
    }

    public static void glCopyTexSubImage2D(int alvo, int nivel, int dx, int dy, int x, int y, int largura, int altura) {
        Registro.gl("GL11.glCopyTexSubImage2D", textura, largura, altura);
    }
}
