/** The custom payload packet: channel and data. */
public class dk extends ei {
    public String a;
    public byte[] c;

    public dk() {
    }

    public dk(String canal, byte[] dados) {
        a = canal;
        c = dados;
    }
}
