import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.FileInputStream;
import java.io.InputStream;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;
import javax.imageio.ImageIO;

/** A second reader of converted packs: Java's ZIP stream (checks every CRC) and ImageIO. */
public final class LerPacote {
    public static void main(String[] args) throws Exception {
        try (ZipInputStream zip = new ZipInputStream(new FileInputStream(args[0]))) {
            ZipEntry e;
            while ((e = zip.getNextEntry()) != null) {
                byte[] dados = ler(zip);
                CRC32 crc = new CRC32();
                String medida = "-";
                if (e.getName().endsWith(".png")) {
                    BufferedImage im = ImageIO.read(new ByteArrayInputStream(dados));
                    medida = im.getWidth() + "x" + im.getHeight();
                    for (int y = 0; y < im.getHeight(); y++) {
                        for (int x = 0; x < im.getWidth(); x++) {
                            int p = im.getRGB(x, y);
                            crc.update(new byte[] {(byte) (p >>> 24), (byte) (p >>> 16), (byte) (p >>> 8), (byte) p});
                        }
                    }
                } else {
                    crc.update(dados);
                }
                System.out.println(e.getName() + "\t" + medida + "\t" + Long.toHexString(crc.getValue()));
            }
        }
    }

    private static byte[] ler(InputStream in) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[8192];
        int n;
        while ((n = in.read(buf)) > 0) out.write(buf, 0, n);
        return out.toByteArray();
    }
}
