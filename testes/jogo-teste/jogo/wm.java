public class wm {
    public wm() {
    }

    public wm(int id, int n, int dano) {
    }
}
