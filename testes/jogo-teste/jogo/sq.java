public class sq extends ng {
    public so bK = new so();
    public String bS = "Jogador";
    public ti fome = new ti();

    public ti cn() {
        return fome;
    }
}
