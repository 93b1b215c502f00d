/** Raw mouse through JInput; until built the game's mouse reading stays. */
public final class QuorvelMouse {
    private QuorvelMouse() {
    }

    public static void ler(avw mouse) {
    }
}
