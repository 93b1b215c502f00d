import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.function.LongSupplier;

/** What the agent's tests share: a settings folder, a fake clock and the default modules. */
final class BancadaInterface {
    static long agora = 5_000_000;

    private BancadaInterface() {
    }

    /** Keeps what the game's font and tessellator were asked to draw. */
    static final class Captura extends Pintor {
        final List<String> textos = new ArrayList<String>();
        final List<double[]> vertices = new ArrayList<double[]>();
        boolean quebrar;

        @Override
        public int texto(String s, int x, int y, int cor, boolean sombra) {
            textos.add(x + " " + s);
            return super.texto(s, x, y, cor, sombra);
        }

        @Override
        public void vertice(double x, double y, double z, double u, double v) {
            if (quebrar) throw new IllegalStateException("tessellator quebrado");
            vertices.add(new double[] {x, y, u, v});
        }
    }

    /** The settings in a new folder named after `pasta` (which it gives), read on `relogio`. */
    static File iniciar(String pasta, LongSupplier relogio) throws Exception {
        File f = Files.createTempDirectory(pasta).toFile();
        QuorvelConfig.iniciar(f);
        QuorvelHud.relogio = relogio;
        return f;
    }

    /** The same on this bench's own clock, `agora`. */
    static void iniciar(String pasta) throws Exception {
        iniciar(pasta, () -> agora);
    }

    /** Every module back at its default. */
    static void modulosPadrao() {
        for (int i = 0; i < QuorvelConfig.MODULOS.length; i++)
            QuorvelConfig.definirModulo(QuorvelConfig.MODULOS[i], QuorvelConfig.PADRAO[i]);
    }

    /** A new test game with every module at its default. */
    static net.minecraft.client.Minecraft jogo() {
        modulosPadrao();
        teste.Registro.tirar();
        return new net.minecraft.client.Minecraft();
    }
}
