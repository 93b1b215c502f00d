import org.lwjgl.opengl.GL11;

public class bfq {
    public Minecraft r;

    public void a(float parcial, long fim) {
        GL11.glEnable(2912);
        GL11.glDisable(2912);
        float gama = r.z.ak;
        teste.Registro.jogo("bfq.gama " + gama);
    }

    public void c() {
        teste.Registro.jogo("bfq.c");
    }

    public void d(float parcial) {
        teste.Registro.jogo("bfq.chuva");
    }

    public void g() {
        teste.Registro.jogo("bfq.efeitos");
    }

    public void b(float parcial) {
        r.g.c(parcial, -parcial);
    }

    public void g(float parcial) {
        ng e = r.g;
        GL11.glRotatef(e.B + e.D, e.A + e.C, 0.0F, 1.0F);
    }

    public float a(float parcial, boolean mao) {
        if (mao) return 70.0F;
        return 90.0F;
    }

    public void e(float parcial) {
        teste.Registro.jogo("bfq.tremor");
    }
}
