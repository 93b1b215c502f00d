import java.io.BufferedReader;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.Properties;
import java.util.TreeMap;

/**
 * The Java side of the properties text, as the agent reads and writes config.properties.
 * Texts cross as UTF-16 code units in hexadecimal (four digits each, so lone surrogates
 * survive), one "key TAB value" pair per line.
 *
 *   ler ARQUIVO SAIDA       loads ARQUIVO with Properties.load and writes its pairs
 *   gravar ENTRADA ARQUIVO  stores the pairs of ENTRADA with Properties.store
 */
public final class PropriedadesPar {
    private PropriedadesPar() {
    }

    static String paraHex(String s) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) b.append(String.format("%04x", (int) s.charAt(i)));
        return b.toString();
    }

    static String deHex(String h) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i + 4 <= h.length(); i += 4) b.append((char) Integer.parseInt(h.substring(i, i + 4), 16));
        return b.toString();
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 3) {
            System.err.println("uso: ler ARQUIVO SAIDA | gravar ENTRADA ARQUIVO");
            System.exit(2);
        }
        Properties p = new Properties();
        if (args[0].equals("ler")) {
            try (InputStream in = new FileInputStream(args[1])) {
                p.load(in);
            }
            Map<String, String> ordenado = new TreeMap<>();
            for (String k : p.stringPropertyNames()) ordenado.put(k, p.getProperty(k));
            try (PrintStream out = new PrintStream(new FileOutputStream(args[2]), false, "UTF-8")) {
                for (Map.Entry<String, String> e : ordenado.entrySet())
                    out.print(paraHex(e.getKey()) + "\t" + paraHex(e.getValue()) + "\n");
            }
        } else if (args[0].equals("gravar")) {
            try (BufferedReader in = new BufferedReader(
                         new InputStreamReader(new FileInputStream(args[1]), StandardCharsets.UTF_8))) {
                String linha;
                while ((linha = in.readLine()) != null) {
                    int tab = linha.indexOf('\t');
                    if (tab < 0) continue;
                    p.setProperty(deHex(linha.substring(0, tab)), deHex(linha.substring(tab + 1)));
                }
            }
            try (OutputStream out = new FileOutputStream(args[2])) {
                p.store(out, "QuorvelCliente (gravado pelo jogo). O launcher le este arquivo.");
            }
        } else {
            System.err.println("modo desconhecido: " + args[0]);
            System.exit(2);
        }
    }
}
