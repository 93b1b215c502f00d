public class rh extends mp {
    public float c;
    public wm item;

    public wm d() {
        return item;
    }
}
