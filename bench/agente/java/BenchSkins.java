import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import javax.imageio.ImageIO;
import net.minecraft.client.Minecraft;

/**
 * The skin hooks of one frame (model and texture bind, as hooks 18 and 17) for 100 players with
 * skins of ours ready and the own player polling skin.png, next to the same players without
 * skins: ns and bytes allocated per frame; and one skin's first drawing (decode and upload).
 * Game objects from the test game, GL calls free.
 *
 *   java -cp build/bench/agente/java:build/agente/conteudo:build/testes/jogo-teste/jogo:build/testes/jogo-teste/lwjgl \
 *        BenchSkins
 */
public final class BenchSkins {
    private static final int JOGADORES = 100;

    private BenchSkins() {
    }

    public static void main(String[] args) throws Exception {
        Minecraft mc = new Minecraft();
        mc.g.bS = "Eu";
        QuorvelConfig.iniciar(new java.io.File(System.getProperty("java.io.tmpdir"), "bench-skins"));
        sq[] jogadores = new sq[JOGADORES + 1];
        for (int i = 0; i < JOGADORES; i++) {
            jogadores[i] = new sq();
            jogadores[i].bS = "Jogador_" + i;
        }
        jogadores[JOGADORES] = mc.g;
        bbz doJogo = new bbz();
        medir("sem skins nossas", jogadores, doJogo);
        BufferedImage img = new BufferedImage(64, 64, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) img.setRGB(x, y, 0xFF000000 | x * 4 << 16 | y * 4);
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(img, "png", b);
        byte[] png = b.toByteArray();
        long t0 = System.nanoTime();
        for (int i = 0; i < JOGADORES; i++) {
            QuorvelSkins.recebida(jogadores[i].bS, png);
            QuorvelSkins.textura(false, jogadores[i]);
        }
        System.out.printf("  primeiro desenho de uma skin (%d bytes): %.0f us%n", png.length,
                (System.nanoTime() - t0) / 1000.0 / JOGADORES);
        medir("100 skins prontas", jogadores, doJogo);
    }

    private static void medir(String nome, sq[] jogadores, bbz doJogo) {
        for (int v = 0; v < Medir.VOLTAS; v++) {
            Medir m = new Medir();
            for (int i = Medir.quadros(v); i > 0; i--) {
                for (sq j : jogadores) {
                    QuorvelSkins.modelo(j, doJogo);
                    QuorvelSkins.textura(false, j);
                }
            }
            m.fim(nome, v);
        }
    }
}
