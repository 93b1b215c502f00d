public class bir {
    public bil animada = new bil();

    public void c() {
        animada.l();
    }
}
