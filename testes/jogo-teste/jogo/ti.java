public class ti {
    public float saciedade = 5.0F;

    public float e() {
        return saciedade;
    }
}
