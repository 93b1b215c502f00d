import org.lwjgl.opengl.GL11;

public class bfy {
    public void a(mp entidade) {
        entidade.ac();
        entidade.ac();
    }

    public void b(sq j, ara alvo, int n, wm item, float parcial) {
        GL11.glEnable(3042);
        GL11.glColor4f(0.0F, 0.0F, 0.0F, 0.4F);
        GL11.glLineWidth(2.0F);
        GL11.glDisable(3042);
    }

    public void a(arc camera, bgh visao, float parcial) {
        Instrumentos.Cena cena = Instrumentos.de(this);
        cena.entidades.a(cena.entidade, parcial);
        cena.blocos.a(cena.bloco, parcial);
    }

    public boolean a(ng e, boolean b) {
        int limite = 2;
        int outro = 2;
        return limite == outro;
    }

    public void b(int x1, int y1, int z1, int x2, int y2, int z2) {
        teste.Registro.jogo("bfy.b " + x1 + " " + y1 + " " + z1 + " " + x2 + " " + y2 + " " + z2);
    }

    public void a() {
        teste.Registro.jogo("bfy.a");
    }
}
