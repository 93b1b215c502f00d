public class rh extends mp {
    public float c;

    public wm d() {
        return Instrumentos.de(this).item;
    }
}
