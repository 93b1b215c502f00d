import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.time.LocalDateTime;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

/**
 * Packs a folder into a Java archive whose bytes depend only on the files' names and contents:
 * fixed times, fixed order (META-INF/, the manifest, then the tree depth-first in name order).
 *
 * uso: Empacotar [--cpp saida.cpp] saida.jar pasta linha-do-manifesto...
 */
public final class Empacotar {
    static final LocalDateTime HORA_FIXA = LocalDateTime.of(2013, 4, 25, 0, 0, 0);

    private Empacotar() {
    }

    public static void main(String[] args) throws IOException {
        List<String> a = new ArrayList<>(Arrays.asList(args));
        String cpp = null;
        if (a.size() >= 2 && a.get(0).equals("--cpp")) {
            cpp = a.get(1);
            a = a.subList(2, a.size());
        }
        if (a.size() < 3) {
            System.err.println("uso: Empacotar [--cpp saida.cpp] saida.jar pasta linha-do-manifesto...");
            System.exit(2);
        }
        byte[] arquivo = empacotar(new File(a.get(1)), a.subList(2, a.size()));
        Files.write(new File(a.get(0)).toPath(), arquivo);
        if (cpp != null) escreverCpp(arquivo, new File(cpp));
    }

    /** Manifest text: each line ended by CRLF, then the blank line that closes the main section. */
    static byte[] manifesto(List<String> linhas) {
        StringBuilder sb = new StringBuilder();
        for (String l : linhas) sb.append(l).append("\r\n");
        return sb.append("\r\n").toString().getBytes(StandardCharsets.UTF_8);
    }

    public static byte[] empacotar(File pasta, List<String> linhasDoManifesto) throws IOException {
        ByteArrayOutputStream saida = new ByteArrayOutputStream();
        try (ZipOutputStream zip = new ZipOutputStream(saida)) {
            pasta(zip, "META-INF/");
            arquivo(zip, "META-INF/MANIFEST.MF", manifesto(linhasDoManifesto));
            percorrer(zip, pasta, "");
        }
        return saida.toByteArray();
    }

    private static void percorrer(ZipOutputStream zip, File dir, String prefixo) throws IOException {
        String[] nomes = dir.list();
        if (nomes == null) throw new IOException("nao consegui ler " + dir);
        Arrays.sort(nomes);
        for (String nome : nomes) {
            File f = new File(dir, nome);
            if (prefixo.isEmpty() && nome.equals("META-INF")) continue;
            if (f.isDirectory()) {
                pasta(zip, prefixo + nome + "/");
                percorrer(zip, f, prefixo + nome + "/");
            } else {
                arquivo(zip, prefixo + nome, Files.readAllBytes(f.toPath()));
            }
        }
    }

    private static void pasta(ZipOutputStream zip, String nome) throws IOException {
        ZipEntry e = new ZipEntry(nome);
        e.setTimeLocal(HORA_FIXA);
        e.setMethod(ZipEntry.STORED);
        e.setSize(0);
        e.setCompressedSize(0);
        e.setCrc(new CRC32().getValue());
        zip.putNextEntry(e);
        zip.closeEntry();
    }

    private static void arquivo(ZipOutputStream zip, String nome, byte[] dados) throws IOException {
        ZipEntry e = new ZipEntry(nome);
        e.setTimeLocal(HORA_FIXA);
        e.setMethod(ZipEntry.DEFLATED);
        zip.putNextEntry(e);
        zip.write(dados);
        zip.closeEntry();
    }

    /** The archive as a C++ array the launcher links in. */
    static void escreverCpp(byte[] dados, File destino) throws IOException {
        try (OutputStream os = new FileOutputStream(destino);
                Writer w = new OutputStreamWriter(os, StandardCharsets.US_ASCII)) {
            w.write("// Generated from korrin-cliente.jar at build time.\n#include <cstddef>\n\n");
            w.write("namespace agente::embutido {\nextern const unsigned char ARQUIVO[];\nextern const std::size_t TAMANHO;\n");
            w.write("const unsigned char ARQUIVO[] = {");
            for (int i = 0; i < dados.length; i++) {
                w.write(i % 24 == 0 ? "\n" : "");
                w.write(Integer.toString(dados[i] & 0xff));
                w.write(',');
            }
            w.write("\n};\nconst std::size_t TAMANHO = " + dados.length + ";\n}  // namespace agente::embutido\n");
        }
    }
}
