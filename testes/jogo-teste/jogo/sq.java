public class sq extends ng {
    public so bK = new so();
    public String bS = "Jogador";
    public sp ce = new sp();
    public ti fome = new ti();

    public ti cn() {
        return fome;
    }
}
