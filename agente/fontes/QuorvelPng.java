import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.imageio.ImageIO;

/** Header checks of received PNG images, before any decoding. */
public final class QuorvelPng {
    private static final byte[] ASSINATURA = {(byte) 137, 80, 78, 71, 13, 10, 26, 10};

    private QuorvelPng() {
    }

    /** Width and height from the IHDR header, or null. */
    static int[] dimensoes(byte[] b) {
        if (b == null || b.length < 24) return null;
        for (int i = 0; i < 8; i++)
            if (b[i] != ASSINATURA[i]) return null;
        if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return null;
        long w = u32(b, 16), h = u32(b, 20);
        if (w < 1 || w > Integer.MAX_VALUE || h < 1 || h > Integer.MAX_VALUE) return null;
        return new int[] {(int) w, (int) h};
    }

    private static long u32(byte[] b, int i) {
        return (b[i] & 0xFFL) << 24 | (b[i + 1] & 0xFF) << 16 | (b[i + 2] & 0xFF) << 8 | b[i + 3] & 0xFF;
    }

    static boolean capaAceitavel(byte[] b) {
        int[] d = dimensoes(b);
        return d != null && d[0] <= 512 && d[1] <= 4096 && (long) d[0] * d[1] <= 2097152;
    }

    static boolean skinAceitavel(byte[] b) {
        int[] d = dimensoes(b);
        return d != null && d[0] == 64 && (d[1] == 32 || d[1] == 64);
    }

    /** The decoded image; an exception when no reader takes the bytes. */
    static BufferedImage ler(byte[] b) throws IOException {
        BufferedImage img = ImageIO.read(new ByteArrayInputStream(b));
        if (img == null) throw new IOException("imagem sem leitor");
        return img;
    }

    /** The whole stream in 4,096-byte pieces, or null past max bytes (a file may grow while read). */
    static byte[] ate(InputStream in, int max) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        byte[] pedaco = new byte[4096];
        for (int n; (n = in.read(pedaco)) != -1;) {
            if (b.size() + n > max) return null;
            b.write(pedaco, 0, n);
        }
        return b.toByteArray();
    }
}
