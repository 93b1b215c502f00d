import java.nio.file.Files;

/** What the interface tweak tests share: a settings folder, a fake clock and the default modules. */
final class BancadaInterface {
    static long agora = 5_000_000;

    private BancadaInterface() {
    }

    static void iniciar(String pasta) throws Exception {
        QuorvelConfig.iniciar(Files.createTempDirectory(pasta).toFile());
        QuorvelHud.relogio = () -> agora;
    }

    /** A new test game with every module at its default. */
    static net.minecraft.client.Minecraft jogo() {
        for (int i = 0; i < QuorvelConfig.MODULOS.length; i++) QuorvelConfig.definirModulo(QuorvelConfig.MODULOS[i], QuorvelConfig.PADRAO[i]);
        teste.Registro.tirar();
        return new net.minecraft.client.Minecraft();
    }
}
