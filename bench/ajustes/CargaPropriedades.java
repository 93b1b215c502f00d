import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Properties;

/** Times Properties.load of one file (read from disk each time, as the agent does). */
public final class CargaPropriedades {
    private CargaPropriedades() {
    }

    public static void main(String[] args) throws IOException {
        String arquivo = args[0];
        int vezes = Integer.parseInt(args[1]);
        long chaves = 0;
        for (int i = 0; i < vezes; i++) chaves += carregar(arquivo); // warm-up
        long inicio = System.nanoTime();
        for (int i = 0; i < vezes; i++) chaves += carregar(arquivo);
        long ns = System.nanoTime() - inicio;
        System.out.printf("java Properties.load: %.1f us por leitura (%d leituras, %d chaves)%n", ns / 1000.0 / vezes,
                vezes, chaves / (2L * vezes));
    }

    static int carregar(String arquivo) throws IOException {
        Properties p = new Properties();
        p.load(new ByteArrayInputStream(Files.readAllBytes(Paths.get(arquivo))));
        return p.size();
    }
}
