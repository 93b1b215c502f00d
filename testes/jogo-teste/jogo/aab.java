public class aab implements aak {
    public int h(int x, int y, int z, int minimo) {
        return minimo;
    }

    // The world effects: loaded entities, blocks by position (air where none), brightness.
    public java.util.List<mp> e = new java.util.ArrayList<mp>();
    public java.util.Map<Long, Integer> blocos = new java.util.HashMap<Long, Integer>();
    public float brilho = 0.8F;

    public static long posicao(int x, int y, int z) {
        return (long) x << 40 | (y & 0xFFFFFL) << 20 | (z & 0xFFFFFL);
    }

    public void por(int x, int y, int z, int id) {
        blocos.put(posicao(x, y, z), id);
    }

    public int a(int x, int y, int z) {
        Integer id = blocos.get(posicao(x, y, z));
        return id == null ? 0 : id;
    }

    public float q(int x, int y, int z) {
        return brilho;
    }

    public void a(mp e, String som, float volume, float tom) {
        teste.Registro.jogo("som " + som + " " + volume + " " + tom);
    }
}
