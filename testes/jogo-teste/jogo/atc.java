public class atc {
    public static String a(atc time, String nome) {
        return nome;
    }
}
