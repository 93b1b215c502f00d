import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.file.Files;
import javax.imageio.ImageIO;

/**
 * Writes the harness's starting messages into a folder: one or more of every type the server
 * sends, built with the channel tests' own byte writer. Run by hand when a message type changes.
 */
public final class GerarSementes {
    private GerarSementes() {
    }

    private static byte[] png(int w, int h, int argb) throws Exception {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) img.setRGB(x, y, argb ^ (x * 31 + y * 7));
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(img, "png", b);
        return b.toByteArray();
    }

    private static ServidorDeTeste com(ServidorDeTeste m, byte[] d) {
        return m.i16(d.length).cru(d);
    }

    public static void main(String[] args) throws Exception {
        File pasta = new File(args[0]);
        pasta.mkdirs();
        byte[] capa = png(64, 32, 0xFF336699), animada = png(64, 96, 0x80FF0000);
        byte[] skin = png(64, 64, 0xFF112233), antiga = png(64, 32, 0x00445566);
        ServidorDeTeste holo = ServidorDeTeste.tipo(48)
                                       .i32(7)
                                       .f64(1.5)
                                       .f64(64)
                                       .f64(-2)
                                       .i16(3)
                                       .utf("Bem-vindo")
                                       .utf("")
                                       .utf("\u00a7eOl\u00e1 \u20ac");
        ServidorDeTeste guarda = ServidorDeTeste.tipo(83)
                                         .utf("capa_azul")
                                         .utf("")
                                         .i16(3)
                                         .utf("capa_azul")
                                         .utf("Capa azul")
                                         .u8(0)
                                         .utf("asas_fogo")
                                         .utf("Asas de fogo")
                                         .u8(1)
                                         .utf("outro")
                                         .utf("Outro")
                                         .u8(2);
        Object[][] sementes = {
                {"016-desafio", ServidorDeTeste.tipo(16).cru(new byte[] {1, 2, 3, 4})},
                {"017-proibir-mascara", ServidorDeTeste.tipo(17).i32(1 << 5 | 1)},
                {"019-proibir-nomes", ServidorDeTeste.tipo(19).utf(" FPS, ,keystrokes,zoom")},
                {"032-titulo",
                        ServidorDeTeste.tipo(32).utf("Vit\u00f3ria").utf("do time azul").i32(10).i32(70).i32(20)},
                {"033-barra", ServidorDeTeste.tipo(33).utf("\u00a7aCombo x3").i32(40)},
                {"034-aviso", ServidorDeTeste.tipo(34).i16(276).utf("Kit").utf("Recebido").i32(100)},
                {"048-holograma", holo},
                {"048-holograma-vinte", vinte()},
                {"049-holograma-fora", ServidorDeTeste.tipo(49).i32(7)},
                {"050-hologramas-limpos", ServidorDeTeste.tipo(50)},
                {"064-canto", ServidorDeTeste.tipo(64).utf("placar").u8(1).i16(2).utf("Kills: 12")},
                {"065-canto-fora", ServidorDeTeste.tipo(65).utf("placar")},
                {"080-capa-vestida", ServidorDeTeste.tipo(80).utf("Alguem").utf("capa_azul")},
                {"081-capa-imagem", com(ServidorDeTeste.tipo(81).utf("capa_azul"), capa)},
                {"081-capa-animada", com(ServidorDeTeste.tipo(81).utf("anim"), animada)},
                {"082-asas-vestidas", ServidorDeTeste.tipo(82).utf("Alguem").utf("asas_fogo")},
                {"083-guarda-roupa", guarda},
                {"097-skin", com(ServidorDeTeste.tipo(97).utf("Outro"), skin)},
                {"097-skin-antiga", com(ServidorDeTeste.tipo(97).utf("Velho"), antiga)},
                {"097-sem-skin", ServidorDeTeste.tipo(97).utf("Outro").i16(0)},
                {"098-gigante", com(ServidorDeTeste.tipo(98).utf("gigante"), antiga)},
                {"200-desconhecido", ServidorDeTeste.tipo(200).i32(1)},
        };
        for (Object[] s : sementes) {
            Files.write(new File(pasta, s[0] + ".bin").toPath(), ((ServidorDeTeste) s[1]).bytes());
        }
    }

    private static ServidorDeTeste vinte() {
        ServidorDeTeste m = ServidorDeTeste.tipo(48).i32(9).f64(0).f64(70).f64(3).i16(20);
        for (int i = 0; i < 20; i++) m.utf("linha " + i);
        return m;
    }
}
