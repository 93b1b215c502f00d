public class bir {
    public void c() {
        Instrumentos.animada(this).l();
    }
}
