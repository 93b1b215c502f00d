public class aab {
    public int h(int x, int y, int z, int minimo) {
        return minimo;
    }

    public void a(mp e, String som, float volume, float tom) {
        teste.Registro.jogo("som " + som + " " + volume + " " + tom);
    }
}
