public class avy {
    public boolean j = true;
    public float ak = 0.5F;
}
