/** The agent's settings store. */
public final class QuorvelConfig {
    private QuorvelConfig() {
    }

    public static boolean semTremor() {
        return true;
    }
}
