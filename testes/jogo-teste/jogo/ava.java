/** A key binding: its key code, pressed state and press counter. */
public class ava {
    public int d;
    public boolean e;
    public int f;

    public ava(String descricao, int codigo) {
        d = codigo;
    }
}
