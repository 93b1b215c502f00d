public class sq extends ng {
    public String bS;
    public sp ce = new sp();
}
