public class ata {
    public java.util.Collection<atb> i(are objetivo) {
        return objetivo.pontos;
    }

    public atc i(String nome) {
        return null;
    }
}
