public class atb {
    private final String nome;
    private final int pontos;

    public atb(String nome, int pontos) {
        this.nome = nome;
        this.pontos = pontos;
    }

    public String e() {
        return nome;
    }

    public int c() {
        return pontos;
    }
}
