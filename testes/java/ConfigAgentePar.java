import java.io.File;

/** The agent's settings store run on a game folder: reads quorvel/config.properties and writes it back. */
public final class ConfigAgentePar {
    private ConfigAgentePar() {
    }

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("uso: PASTA_DO_JOGO");
            System.exit(2);
        }
        QuorvelConfig.iniciar(new File(args[0]));
        QuorvelConfig.salvar();
    }
}
