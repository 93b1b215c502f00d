/** The game's own pack, as the list holds it. */
public class PacotePadrao implements bjt {
    @Override
    public String toString() {
        return "padrao";
    }
}
