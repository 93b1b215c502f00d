public class ng extends mp {
    public java.util.List<ml> efeitos = new java.util.ArrayList<ml>();
    public int vida = 20;
    public wm naMao;
    public int aW;

    public java.util.Collection<ml> bC() {
        return efeitos;
    }

    public int aX() {
        return vida;
    }

    public wm bG() {
        return naMao;
    }

    public boolean m(int id) {
        for (ml e : efeitos) if (e.a() == id) return true;
        return false;
    }
}
