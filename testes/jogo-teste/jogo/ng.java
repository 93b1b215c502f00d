public class ng extends mp {
    public int aS = 20;
    public int aW;

    public java.util.Collection<ml> bC() {
        return Instrumentos.vivo(this).efeitos;
    }

    public int aX() {
        return aS;
    }

    public wm bG() {
        return Instrumentos.vivo(this).naMao;
    }

    public boolean m(int id) {
        for (ml e : Instrumentos.vivo(this).efeitos)
            if (e.a() == id) return true;
        return false;
    }
}
