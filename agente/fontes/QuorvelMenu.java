/** The agent's main menu and pause button; until built the game's screens stay. */
public final class QuorvelMenu {
    private QuorvelMenu() {
    }

    /** The screen about to be shown (the main menu replaces the title screen). */
    public static axr trocar(axr tela) {
        return tela;
    }

    /** Pause screen set-up: the agent's button. */
    public static void pausa(axl tela) {
    }

    /** Pause screen button; true when it was the agent's. */
    public static boolean pausaClique(axl tela, awg botao) {
        return false;
    }
}
