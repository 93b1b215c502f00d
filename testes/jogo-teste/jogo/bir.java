public class bir {
    public bil a = new bil();

    public void c() {
        a.l();
    }
}
