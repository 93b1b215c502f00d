public class aab implements aak {
    public int h(int x, int y, int z, int minimo) {
        return minimo;
    }

    // The world effects: loaded entities; blocks and brightness are the tests' (Instrumentos).
    public java.util.List<mp> e = new java.util.ArrayList<mp>();

    public int a(int x, int y, int z) {
        return Instrumentos.de(this).bloco(x, y, z);
    }

    public float q(int x, int y, int z) {
        return Instrumentos.de(this).brilho;
    }

    public void a(mp e, String som, float volume, float tom) {
        teste.Registro.jogo("som " + som + " " + volume + " " + tom);
    }
}
