package net.quorvel.cliente;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import org.junit.Test;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.tree.ClassNode;
import org.objectweb.asm.tree.MethodNode;
import org.objectweb.asm.util.Textifier;
import org.objectweb.asm.util.TraceMethodVisitor;

/** The transformer on the test game's classes (version 50, no frames), method by method. */
public class GanchosTest {
    private static final File JOGO = new File(System.getProperty("jogo.teste"), "jogo");
    private static final File ESPERADO = new File(System.getProperty("ganchos.esperado"));

    /** Hook numbers, class and method of every hooked method of the test game, in hook order. */
    private static final String[][] METODOS = {
            {"1", "ci", "<init>(Lku;Ljava/net/Socket;Ljava/lang/String;Lej;)V"},
            {"2", "net/minecraft/client/Minecraft", "a()V"},
            {"3", "bfy", "a(Lmp;)V"},
            {"4", "bfv", "run()V"},
            {"5", "bir", "c()V"},
            {"6", "bgz", "b(Lmp;DDDFF)V"},
            {"7 14", "bhi", "a(Lrh;DDDFF)V"},
            {"8 27", "bho", "a(Lng;Ljava/lang/String;DDDI)V"},
            {"9", "bio", "g()V"},
            {"10", "aab", "h(IIII)I"},
            {"10", "aaq", "h(IIII)I"},
            {"11", "acn", "a(FF)[F"},
            {"11", "acn", "f()F"},
            {"12", "bgf", "a(Lapa;IIIFFF)Z"},
            {"12", "bgf", "b(Lapa;IIIFFF)Z"},
            {"12", "bgf", "d(Lapa;IIIFFF)Z"},
            {"13", "bgf", "o(Lapa;III)Z"},
            {"15", "bhi", "a(Lrh;Llx;IFFFF)V"},
            {"16", "bht", "a(Lsq;F)V"},
            {"17", "bht", "a(Lsq;)V"},
            {"18", "bht", "a(Lsq;DDDFF)V"},
            {"18", "bht", "b(Lsq;)V"},
            {"19", "bfx", "a(F)V"},
            {"20", "axr", "b(I)V"},
            {"21", "bho", "a(Lng;)V"},
            {"22", "bfq", "a(FJ)V"},
            {"23", "bfq", "d(F)V"},
            {"23", "bfq", "g()V"},
            {"24", "bfj", "g()F"},
            {"25", "bfq", "b(F)V"},
            {"22 26", "bfq", "g(F)V"},
            {"28", "ayl", "a(Ljava/util/List;II)V"},
            {"29", "avw", "c()V"},
            {"30", "awh", "a(I)V"},
            {"31", "ayl", "a(IIF)V"},
            {"32", "beu", "a(Lbet;)V"},
            {"33", "beu", "a(Lmp;F)V"},
            {"33", "beu", "b(Lmp;F)V"},
            {"34", "bdr", "a(Lsq;Lmp;)V"},
            {"35", "bho", "a(Lng;DDDFF)V"},
            {"36", "aww", "a(Lare;IILawv;)V"},
            {"37", "awh", "a(Ljava/lang/String;IIZ)V"},
            {"22 38", "bfy", "b(Lsq;Lara;ILwm;F)V"},
            {"39", "aww", "a(FZII)V"},
            {"22 40", "bfy", "a(Larc;Lbgh;F)V"},
            {"41", "bfy", "a(Lng;Z)Z"},
            {"42", "bge", "b()V"},
            {"43", "axl", "A_()V"},
            {"44", "axl", "a(Lawg;)V"},
            {"45", "net/minecraft/client/Minecraft", "b()Ljava/io/File;"},
            {"46", "net/minecraft/client/Minecraft", "a(Laxr;)V"},
            {"47", "bfq", "a(FZ)F"},
            {"48", "bfq", "e(F)V"},
            {"49", "bdk", "a(Ldk;)V"},
    };

    private static byte[] classe(String nome) throws Exception {
        return Files.readAllBytes(new File(JOGO, nome + ".class").toPath());
    }

    private static byte[] transformar(String nome, byte[] bytes) {
        return new Agente.Transformador().transform(null, nome, null, null, bytes);
    }

    /** The method's instructions as ASM's textifier prints them, or "(ausente)". */
    static String texto(byte[] bytes, String metodo) {
        ClassNode c = new ClassNode();
        new ClassReader(bytes).accept(c, 0);
        for (MethodNode m : c.methods) {
            if (!(m.name + m.desc).equals(metodo)) continue;
            Textifier t = new Textifier();
            m.accept(new TraceMethodVisitor(t));
            StringWriter s = new StringWriter();
            t.print(new PrintWriter(s));
            StringBuilder sb = new StringBuilder();
            for (String l : s.toString().split("\n")) {
                if (!l.trim().startsWith("MAX")) sb.append(l).append('\n');
            }
            return sb.toString();
        }
        return "(ausente)\n";
    }

    @Test
    public void cadaMetodoAntesEDepois() throws Exception {
        StringBuilder sb = new StringBuilder();
        for (String[] m : METODOS) {
            byte[] antes = classe(m[1]);
            byte[] depois = transformar(m[1], antes);
            assertNotNull(m[1] + " " + m[2], depois);
            sb.append("## ").append(m[0]).append(": ").append(m[1]).append(' ').append(m[2]).append('\n');
            sb.append("-- antes\n").append(texto(antes, m[2])).append("-- depois\n").append(texto(depois, m[2]));
        }
        String esperado = new String(Files.readAllBytes(ESPERADO.toPath()), StandardCharsets.UTF_8);
        if (!esperado.equals(sb.toString())) {
            File obtido = new File(System.getProperty("java.io.tmpdir"), "ganchos-obtido.txt");
            Files.write(obtido.toPath(), sb.toString().getBytes(StandardCharsets.UTF_8));
            assertEquals("compare com " + obtido, esperado, sb.toString());
        }
    }

    @Test
    public void metodosSemGanchoSaemIguais() throws Exception {
        // Hook 1 rewrites only its own call; bfq's c()V is touched by nothing.
        String[][] casos = {{"Rede", "outra()I"}, {"bfq", "c()V"}};
        for (String[] c : casos) {
            byte[] antes = classe(c[0]);
            byte[] depois = transformar(c[0], antes);
            assertNotNull(c[0], depois);
            assertEquals(c[0], texto(antes, c[1]), texto(depois, c[1]));
        }
        String ligar = texto(transformar("Rede", classe("Rede")), "ligar(Ljava/net/Socket;)V");
        assertTrue(ligar, ligar.contains("INVOKESTATIC QuorvelRede.trafego (Ljava/net/Socket;I)V"));
    }

    @Test
    public void selecaoDasClasses() throws Exception {
        byte[] rede = classe("Rede");
        for (String nome : new String[] {
                     "java/Rede", "sun/Rede", "QuorvelRede2", "net/quorvel/x/Rede", "org/Rede", "com/Rede", null}) {
            assertNull(nome, transformar(nome, rede));
        }
        // A candidate in which nothing matches loads unchanged, and so does a class whose only
        // hook (22) finds nothing to rewrite.
        byte[] vazia = classe("mp");
        for (String nome : new String[] {"aww", "bfq", "bdk", "bfy", "bfj", "axl", "bge", "axr", "bio", "aab", "aaq",
                     "acn", "bgf", "bhi", "bht", "awh", "bfx", "bdr", "bho", "ayl", "avw", "beu", "bfv", "bir", "bgz",
                     "net/minecraft/client/Minecraft", "mp", "xyz"}) {
            assertNull(nome, transformar(nome, vazia));
        }
        assertNull(transformar("bfy", classe("bgd")));
        assertNotNull(transformar("bfy", classe("bfq")));
        assertNotNull(transformar("xyz", rede));
    }

    @Test
    public void classeMalformadaDaAMensagemENulo() {
        byte[] ruim = {(byte) 0xCA, (byte) 0xFE, (byte) 0xBA, (byte) 0xBE, 0, 0, 0, 50, 0, 9};
        PrintStream antes = System.err;
        ByteArrayOutputStream erro = new ByteArrayOutputStream();
        System.setErr(new PrintStream(erro, true));
        try {
            assertNull(transformar("bdk", ruim));
        } finally {
            System.setErr(antes);
        }
        String msg = new String(erro.toByteArray(), StandardCharsets.UTF_8);
        assertTrue(msg, msg.startsWith("[QuorvelCliente] nao consegui preparar bdk: java.lang."));
        assertEquals(msg, 1, msg.split("\n").length);
    }

    @Test
    public void variasThreadsAoMesmoTempo() throws Exception {
        final String[] nomes = {"aww", "bfq", "bfy", "bht", "bho", "bgf", "net/minecraft/client/Minecraft", "bdk"};
        final List<byte[]> sozinho = new ArrayList<>();
        for (String n : nomes) sozinho.add(transformar(n, classe(n)));
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<byte[]>> fs = new ArrayList<>();
            for (int r = 0; r < 40; r++) {
                for (final String n : nomes) {
                    final byte[] b = classe(n);
                    fs.add(pool.submit(() -> transformar(n, b)));
                }
            }
            for (int i = 0; i < fs.size(); i++) {
                assertArrayEquals(
                        nomes[i % nomes.length], sozinho.get(i % nomes.length), fs.get(i).get(30, TimeUnit.SECONDS));
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
