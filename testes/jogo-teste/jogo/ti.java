public class ti {
    public float b = 5.0F;

    public float e() {
        return b;
    }
}
