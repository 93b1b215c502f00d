public class sq extends ng {
    public so bK = new so();
    public String bS = "Jogador";
    public sn ce = new sn();
    public ti bN = new ti();

    public ti cn() {
        return bN;
    }
}
