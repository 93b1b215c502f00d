public class amp extends apa {
    public static lx p() {
        return null;
    }
}
