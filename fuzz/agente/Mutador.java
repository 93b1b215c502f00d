import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;

/** Random changes of a channel message, aware of where its length and count fields lie. */
final class Mutador {
    static final int MAXIMO = QuorvelCanal.MAXIMO;
    private static final int[] TIPOS = {16, 17, 19, 32, 33, 34, 48, 49, 50, 64, 65, 80, 81, 82, 83, 97, 98};
    private static final int[] U16 = {
            0, 1, 2, 15, 16, 17, 20, 0x7F, 0x80, 0xFF, 0x100, 511, 512, 513, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
    private static final int[] I32 = {0, 1, -1, Integer.MIN_VALUE, Integer.MAX_VALUE, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
            Integer.MAX_VALUE / 50 + 1};
    private static final double[] F64 = {Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, -0.0,
            Double.MAX_VALUE, Double.MIN_VALUE, 1e9, -1e9, 3e7};
    // Modified UTF-8 that the reader refuses or that decodes to odd characters.
    private static final byte[][] UTF = {{(byte) 0x80}, {(byte) 0xC0}, {(byte) 0xE0, (byte) 0x80},
            {(byte) 0xF0, (byte) 0x90, (byte) 0x80, (byte) 0x80}, {(byte) 0xED, (byte) 0xA0, (byte) 0x80},
            {(byte) 0xC0, (byte) 0x80}, {(byte) 0xC2, (byte) 0xA7}, {0}, {'\n'}, {','}};

    private Mutador() {
    }

    /** One to four stacked changes of base; other corpus entries feed splicing. */
    static byte[] mutar(Random r, byte[] base, List<byte[]> corpo) {
        byte[] m = base.clone();
        int vezes = 1 + Integer.numberOfTrailingZeros(r.nextInt() | 8);
        for (int i = 0; i < vezes; i++) m = umaVez(r, m, corpo);
        return m;
    }

    private static byte[] umaVez(Random r, byte[] m, List<byte[]> corpo) {
        int n = m.length;
        switch (r.nextInt(16)) {
            case 0:
                if (n > 0) m[r.nextInt(n)] ^= (byte) (1 << r.nextInt(8));
                return m;
            case 1:
                if (n > 0) m[r.nextInt(n)] = (byte) r.nextInt(256);
                return m;
            case 2: {
                // A length or count field, when the message has one, else anywhere.
                List<Integer> campos = Campos.tamanhos(m);
                int p = !campos.isEmpty() && r.nextInt(4) > 0 ? campos.get(r.nextInt(campos.size())) : pos(r, n, 2);
                int v = r.nextInt(3) == 0 ? restante(m, p, r) : U16[r.nextInt(U16.length)];
                return escrever(m, p, v, 2);
            }
            case 3: {
                List<Integer> campos = Campos.numeros(m);
                int p = !campos.isEmpty() && r.nextInt(4) > 0 ? campos.get(r.nextInt(campos.size())) : pos(r, n, 4);
                return escrever(m, p, I32[r.nextInt(I32.length)], 4);
            }
            case 4: {
                long v = Double.doubleToRawLongBits(F64[r.nextInt(F64.length)]);
                int p = pos(r, n, 8);
                m = escrever(m, p, (int) (v >>> 32), 4);
                return escrever(m, p + 4, (int) v, 4);
            }
            case 5: return n == 0 ? m : Arrays.copyOf(m, r.nextInt(n));
            case 6: {
                byte[] e = new byte[1 + r.nextInt(r.nextBoolean() ? 8 : 256)];
                r.nextBytes(e);
                return juntar(m, e);
            }
            case 7: {
                if (n < 2) return m;
                int a = r.nextInt(n), b = a + 1 + r.nextInt(Math.min(n - a, 64));
                return juntar(Arrays.copyOf(m, a), Arrays.copyOfRange(m, Math.min(b, n), n));
            }
            case 8: {
                int a = r.nextInt(n + 1);
                byte[] e = r.nextBoolean() ? UTF[r.nextInt(UTF.length)] : aleatorios(r, 1 + r.nextInt(16));
                return juntar(juntar(Arrays.copyOf(m, a), e), Arrays.copyOfRange(m, a, n));
            }
            case 9: {
                byte[] o = corpo.get(r.nextInt(corpo.size()));
                int a = r.nextInt(n + 1), b = r.nextInt(o.length + 1);
                return limitar(juntar(Arrays.copyOf(m, a), Arrays.copyOfRange(o, b, o.length)));
            }
            case 10: return limitar(juntar(m, corpo.get(r.nextInt(corpo.size()))));
            case 11: {
                if (n < 2) return m;
                int a = 1 + r.nextInt(n - 1), b = a + 1 + r.nextInt(Math.min(n - a, 32));
                byte[] trecho = Arrays.copyOfRange(m, a, Math.min(b, n));
                int k = r.nextInt(4) == 0 ? (MAXIMO - n) / trecho.length : 1 + r.nextInt(64);
                byte[] meio = new byte[trecho.length * Math.max(0, k)];
                for (int i = 0; i + trecho.length <= meio.length; i += trecho.length)
                    System.arraycopy(trecho, 0, meio, i, trecho.length);
                return limitar(juntar(juntar(Arrays.copyOf(m, b), meio), Arrays.copyOfRange(m, Math.min(b, n), n)));
            }
            case 12:
                if (n > 0) m[0] = (byte) TIPOS[r.nextInt(TIPOS.length)];
                return m;
            case 13:
                // The size limit and one byte past it.
                return Arrays.copyOf(m, MAXIMO + (r.nextInt(4) == 0 ? 1 : 0));
            case 14:
                if (n > 1) m[1 + r.nextInt(n - 1)] = UTF[r.nextInt(UTF.length)][0];
                return m;
            default: {
                int a = r.nextInt(n + 1);
                return juntar(juntar(Arrays.copyOf(m, a), new byte[] {(byte) 0xFF, (byte) 0xFF}),
                        Arrays.copyOfRange(m, a, n));
            }
        }
    }

    // A u16 value near what is left after the field: lengths that end the message early, exactly or late.
    private static int restante(byte[] m, int p, Random r) {
        int resto = Math.max(0, m.length - p - 2);
        return Math.max(0, resto + r.nextInt(3) - 1);
    }

    private static int pos(Random r, int n, int largura) {
        return n <= largura ? Math.min(1, n) : 1 + r.nextInt(n - largura);
    }

    private static byte[] escrever(byte[] m, int p, int v, int largura) {
        if (p + largura > m.length) m = Arrays.copyOf(m, p + largura);
        for (int i = 0; i < largura; i++) m[p + i] = (byte) (v >>> 8 * (largura - 1 - i));
        return m;
    }

    private static byte[] aleatorios(Random r, int n) {
        byte[] b = new byte[n];
        r.nextBytes(b);
        return b;
    }

    private static byte[] juntar(byte[] a, byte[] b) {
        byte[] c = Arrays.copyOf(a, a.length + b.length);
        System.arraycopy(b, 0, c, a.length, b.length);
        return c;
    }

    // Well past the limit only the size rule runs: keep most inputs where the reader works.
    private static byte[] limitar(byte[] m) {
        return m.length > MAXIMO + 1 ? Arrays.copyOf(m, MAXIMO) : m;
    }

    /** Where a message's fields lie, read along its type's layout as far as the bytes go. */
    static final class Campos {
        // s utf, b u8, h i16, i i32, d f64, B u16 length and bytes, L i16 count of utf lines, W u16 count of items.
        private static final String[] FORMAS = new String[256];

        static {
            String[][] f = {{"17", "i"}, {"19", "s"}, {"32", "ssiii"}, {"33", "si"}, {"34", "hssi"}, {"48", "idddL"},
                    {"49", "i"}, {"64", "sbhs"}, {"65", "s"}, {"80", "ss"}, {"81", "sB"}, {"82", "ss"}, {"83", "ssW"},
                    {"97", "sB"}, {"98", "sB"}};
            for (String[] t : f) FORMAS[Integer.parseInt(t[0])] = t[1];
        }

        private final List<Integer> tamanhos = new ArrayList<Integer>(), numeros = new ArrayList<Integer>();
        private final byte[] m;
        private int i = 1;

        private Campos(byte[] m) {
            this.m = m;
        }

        static List<Integer> tamanhos(byte[] m) {
            return ler(m).tamanhos;
        }

        static List<Integer> numeros(byte[] m) {
            return ler(m).numeros;
        }

        private static Campos ler(byte[] m) {
            Campos c = new Campos(m);
            String forma = m.length == 0 ? null : FORMAS[m[0] & 0xFF];
            if (forma != null) c.forma(forma);
            return c;
        }

        private int u16() {
            return (m[i] & 0xFF) << 8 | m[i + 1] & 0xFF;
        }

        private boolean tem(int n) {
            return i + n <= m.length;
        }

        private boolean forma(String forma) {
            for (int k = 0; k < forma.length(); k++)
                if (!campo(forma.charAt(k))) return false;
            return true;
        }

        private boolean campo(char c) {
            switch (c) {
                case 'b': i++; return tem(0);
                case 'h':
                case 'i':
                case 'd': {
                    int n = c == 'h' ? 2 : c == 'i' ? 4 : 8;
                    if (!tem(n)) return false;
                    if (c == 'i') numeros.add(i);
                    i += n;
                    return true;
                }
                case 's':
                case 'B': {
                    if (!tem(2)) return false;
                    tamanhos.add(i);
                    i += 2 + u16();
                    return tem(0);
                }
                case 'L':
                case 'W': {
                    if (!tem(2)) return false;
                    tamanhos.add(i);
                    int n = c == 'L' ? Math.max(0, Math.min((short) u16(), 16)) : Math.min(u16(), 512);
                    i += 2;
                    for (int k = 0; k < n; k++)
                        if (!forma(c == 'L' ? "s" : "ssb")) return false;
                    return true;
                }
                default: return false;
            }
        }
    }
}
