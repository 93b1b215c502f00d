/**
 * The player model for 64 x 64 skins: own boxes for the left arm and leg, and a second layer on
 * both arms, both legs and the body. Head, hat, right leg and body keep the game's boxes.
 */
public final class QuorvelModelo extends bbz {
    static final float CAMADA = 0.25F;
    final boolean fino;

    QuorvelModelo(boolean fino) {
        super(0.0F, 0.0F, 64, 64);
        this.fino = fino;
        int braco = fino ? 3 : 4;
        float pivo = fino ? 2.5F : 2.0F;
        // The cape keeps the cape image's own size; parts take the size the model has when made.
        u = 32;
        k = parte(0, 0, -5.0F, 0.0F, -1.0F, 10, 16, 1);
        u = 64;
        f = parte(40, 16, fino ? -2.0F : -3.0F, -2.0F, -2.0F, braco, 12, 4);
        f.a(-5.0F, pivo, 0.0F);
        f.a(camada(40, 32, fino ? -2.0F : -3.0F, -2.0F, -2.0F, braco, 12, 4));
        g = parte(32, 48, -1.0F, -2.0F, -2.0F, braco, 12, 4);
        g.a(5.0F, pivo, 0.0F);
        g.a(camada(48, 48, -1.0F, -2.0F, -2.0F, braco, 12, 4));
        i = parte(16, 48, -2.0F, 0.0F, -2.0F, 4, 12, 4);
        i.a(1.9F, 12.0F, 0.0F);
        i.a(camada(0, 48, -2.0F, 0.0F, -2.0F, 4, 12, 4));
        h.a(camada(0, 32, -2.0F, 0.0F, -2.0F, 4, 12, 4));
        e.a(camada(16, 32, -4.0F, 0.0F, -2.0F, 8, 12, 4));
    }

    private bdi parte(int tu, int tv, float x, float y, float z, int w, int h, int d) {
        return caixa(tu, tv, x, y, z, w, h, d, 0.0F);
    }

    private bdi camada(int tu, int tv, float x, float y, float z, int w, int h, int d) {
        return caixa(tu, tv, x, y, z, w, h, d, CAMADA);
    }

    private bdi caixa(int tu, int tv, float x, float y, float z, int w, int h, int d, float inflar) {
        bdi p = new bdi(this, tu, tv);
        p.a(x, y, z, w, h, d, inflar);
        return p;
    }
}
