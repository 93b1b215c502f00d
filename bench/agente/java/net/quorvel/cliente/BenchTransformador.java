package net.quorvel.cliente;

import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The agent's cost per loaded class over every class of a large jar: the byte scan a
 * non-candidate class pays, the full rewrite pass a candidate pays (each class handed in under a
 * candidate name), and, as the reference, defining the same classes without the agent.
 * Run through BenchAgente.
 */
public final class BenchTransformador {
    private BenchTransformador() {
    }

    private static volatile Object sumidouro;

    public static void rodar(String jar) throws Exception {
        List<String> nomes = new ArrayList<>();
        List<byte[]> classes = new ArrayList<>();
        try (ZipFile z = new ZipFile(jar)) {
            for (ZipEntry e : Collections.list(z.entries())) {
                if (!e.getName().endsWith(".class") || e.getName().contains("module-info")) continue;
                try (InputStream in = z.getInputStream(e)) {
                    ByteArrayOutputStream out = new ByteArrayOutputStream();
                    byte[] b = new byte[8192];
                    for (int n; (n = in.read(b)) > 0;) out.write(b, 0, n);
                    classes.add(out.toByteArray());
                }
                nomes.add(e.getName().substring(0, e.getName().length() - 6));
            }
        }
        Agente.Transformador t = new Agente.Transformador();
        // Only classes the game's ASM 4 API can read (no Java 8 interface calls), as the game's are.
        java.io.PrintStream erro = System.err;
        int lidas = classes.size();
        for (int i = classes.size() - 1; i >= 0; i--) {
            ByteArrayOutputStream msg = new ByteArrayOutputStream();
            System.setErr(new java.io.PrintStream(msg));
            t.transform(null, "bfq", null, null, classes.get(i));
            System.setErr(erro);
            if (msg.size() > 0) {
                classes.remove(i);
                nomes.remove(i);
            }
        }
        long bytes = 0;
        for (byte[] c : classes) bytes += c.length;
        System.out.printf(
                "%s: %d de %d classes legiveis pela API do ASM 4, %d KiB%n", jar, classes.size(), lidas, bytes / 1024);
        // Names outside the excluded prefixes, so every class reaches the scan.
        List<String> fora = new ArrayList<>();
        for (String n : nomes) fora.add("jogo/" + n.replace('/', '_'));
        for (int r = 0; r < 5; r++) {
            medir("nao candidata (varredura)", classes,
                    i -> sumidouro = t.transform(null, fora.get(i), null, null, classes.get(i)));
            medir("candidata (bfq, leitura e escrita)", classes,
                    i -> sumidouro = t.transform(null, "bfq", null, null, classes.get(i)));
            medir("sem agente (defineClass)", classes, new Definir(nomes, classes));
        }
    }

    interface Passo {
        void rodar(int i) throws Exception;
    }

    /** Defines each class in a fresh loader, as the JVM does when it loads it without an agent. */
    static final class Definir extends ClassLoader implements Passo {
        final List<String> nomes;
        final List<byte[]> classes;
        Carregador atual;

        Definir(List<String> nomes, List<byte[]> classes) {
            this.nomes = nomes;
            this.classes = classes;
        }

        @Override
        public void rodar(int i) {
            if (i == 0) atual = new Carregador();
            try {
                sumidouro = atual.definir(nomes.get(i).replace('/', '.'), classes.get(i));
            } catch (LinkageError e) {
                sumidouro = e;
            }
        }
    }

    static final class Carregador extends ClassLoader {
        Carregador() {
            super(null);
        }

        Class<?> definir(String nome, byte[] b) {
            return defineClass(nome, b, 0, b.length);
        }
    }

    private static void medir(String rotulo, List<byte[]> classes, Passo p) throws Exception {
        long t0 = System.nanoTime();
        for (int i = 0; i < classes.size(); i++) p.rodar(i);
        long ns = System.nanoTime() - t0;
        System.out.printf(
                "  %-36s %8.1f us por classe (%d ms no total)%n", rotulo, ns / 1000.0 / classes.size(), ns / 1_000_000);
    }
}
