public class bhi extends bgz {
    public void b(awv fonte, bge texturas, wm item, int x, int y) {
        teste.Registro.jogo("bhi.icone " + x + " " + y);
        Pintor.atual.item(item, x, y);
    }

    public void c(awv fonte, bge texturas, wm item, int x, int y) {
        if (item != null && item.a > 1) Pintor.atual.textoItem(String.valueOf(item.a), x, y);
    }

    public void a(awv fonte, bge texturas, wm item, int x, int y, String texto) {
        if (texto != null) Pintor.atual.textoItem(texto, x, y);
    }

    public void a(rh item, double x, double y, double z, float g, float p) {
        float escala = 1.0F;
        float bob = p + 0.5F;
        float giro = g * 2.0F;
        int copias = 3;
    }

    public void a(rh item, lx icone, int n, float a, float r, float g, float b) {
        org.lwjgl.opengl.GL11.glRotatef(180.0F, 0.0F, 1.0F, 0.0F);
        org.lwjgl.opengl.GL11.glRotatef(a, 0.0F, 1.0F, 0.0F);
        org.lwjgl.opengl.GL11.glRotatef(r, 1.0F, 0.0F, 0.0F);
    }

    public static boolean g;
}
