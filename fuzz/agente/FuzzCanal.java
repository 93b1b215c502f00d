import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Random;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import net.minecraft.client.Minecraft;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/**
 * Feeds randomly mutated server messages to the agent's channel handler on the test game's
 * objects, draws a frame after each, and stops at the first fault: a throwable other than the
 * reader's own IOException escaping the handler, an Error anywhere, a feature switched off by a
 * message, an input running over its time, or a frame leaving the GL state unbalanced.
 *
 * <pre>
 * FuzzCanal SEMENTES SAIDA SEGUNDOS [NUMERO]   fuzz for SEGUNDOS seconds
 * FuzzCanal --reproduzir ARQUIVO SAIDA         replay a written failure (.bin one message, .seq a run)
 * </pre>
 */
public final class FuzzCanal {
    static final long LIMITE_MS = 2000;
    // Inputs per connection, drawn for each: state builds up to the caps, then a new one clears it.
    static final int MIN_CONEXAO = 200, MAX_CONEXAO = 12000;
    // The kept history of a connection, for the reproducer.
    static final long MAX_HISTORIA = 48L << 20;
    static final int MAX_CORPO = 4096;
    private static final int LUZ = 2896, TEXTURA = 3553, FACES = 2884;
    private static final Pattern EXCECAO = Pattern.compile("(?:java|javax|sun)\\.[\\w.$]+");

    private static final PrintStream TELA = System.out;
    private static final ByteArrayOutputStream LOG = new ByteArrayOutputStream();
    private static Method processar;
    private static Minecraft mc;
    private static File trabalho;
    private static int porta;
    private static final bbz MODELO = new bbz();

    // What the watchdog looks at.
    private static volatile long inicio;
    private static volatile boolean ocupado;
    private static volatile byte[] atual;
    private static final List<byte[]> desdeAConexao = new ArrayList<byte[]>();
    private static long historia;
    private static File saida;
    private static long semente;

    private FuzzCanal() {
    }

    public static void main(String[] args) throws Exception {
        if (args.length == 3 && args[0].equals("--reproduzir")) {
            saida = new File(args[2]);
            preparar();
            System.exit(reproduzir(new File(args[1])) ? 1 : 0);
        }
        if (args.length < 3 || args.length > 4) {
            TELA.println("uso: FuzzCanal SEMENTES SAIDA SEGUNDOS [NUMERO] | --reproduzir ARQUIVO SAIDA");
            System.exit(2);
        }
        saida = new File(args[1]);
        long segundos = Long.parseLong(args[2]);
        semente = args.length == 4 ? Long.parseLong(args[3]) : System.nanoTime() & 0xFFFFFFFFL;
        TELA.println("[fuzz] semente " + semente);
        List<byte[]> corpo = sementes(new File(args[0]));
        preparar();
        vigiar();
        System.exit(fuzz(corpo, segundos) ? 1 : 0);
    }

    private static List<byte[]> sementes(File pasta) throws IOException {
        String[] nomes = pasta.list();
        if (nomes == null || nomes.length == 0) throw new IOException("sem sementes em " + pasta);
        Arrays.sort(nomes);
        List<byte[]> l = new ArrayList<byte[]>();
        for (String n : nomes)
            if (n.endsWith(".bin")) l.add(Files.readAllBytes(new File(pasta, n).toPath()));
        return l;
    }

    /** The game connected to a loopback peer named as the network's server, the agent's output captured. */
    private static void preparar() throws Exception {
        trabalho = new File(saida, "trabalho");
        apagar(trabalho);
        trabalho.mkdirs();
        QuorvelConfig.iniciar(trabalho);
        ServerSocket servidor = new ServerSocket(0, 2, InetAddress.getLoopbackAddress());
        Socket s = new Socket(InetAddress.getLoopbackAddress(), servidor.getLocalPort());
        QuorvelRede.trafego(s, 24);
        porta = servidor.getLocalPort();
        QuorvelCanal.dormir = ms -> {};
        QuorvelTela.relogio = 1_000_000;
        processar = QuorvelCanal.class.getDeclaredMethod("processar", DataInputStream.class);
        processar.setAccessible(true);
        mc = new Minecraft();
        mc.e = new bds();
        PrintStream log = new PrintStream(LOG, true, "UTF-8");
        System.setOut(log);
        System.setErr(log);
        novaConexao(true);
    }

    private static void apagar(File f) {
        File[] filhos = f.listFiles();
        if (filhos != null)
            for (File c : filhos) apagar(c);
        f.delete();
    }

    /** A new connection, to the network's own server or to another one (which may not write files). */
    private static void novaConexao(boolean nosso) {
        QuorvelConfig.servidor = "localhost:" + (nosso ? porta : porta + 1);
        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        apagar(new File(trabalho, "quorvel/cache-capas"));
        synchronized (desdeAConexao) {
            desdeAConexao.clear();
            historia = 0;
        }
        teste.Registro.tirar();
        LOG.reset();
    }

    /** A daemon that ends the process when one input runs over its time. */
    private static void vigiar() {
        final Thread jogo = Thread.currentThread();
        Thread t = new Thread(() -> {
            while (true) {
                try {
                    Thread.sleep(100);
                } catch (InterruptedException e) {
                    return;
                }
                if (ocupado && System.nanoTime() - inicio > LIMITE_MS * 1_000_000L) {
                    StringBuilder pilha = new StringBuilder("entrada passou de " + LIMITE_MS + " ms em:");
                    for (StackTraceElement e : jogo.getStackTrace()) pilha.append("\n    at ").append(e);
                    relatar(atual, pilha.toString());
                    Runtime.getRuntime().halt(1);
                }
            }
        }, "fuzz-vigia");
        t.setDaemon(true);
        t.start();
    }

    private static boolean fuzz(List<byte[]> corpo, long segundos) {
        Random r = new Random(semente);
        Set<String> resultados = new HashSet<String>(), pares = new HashSet<String>();
        int sementes = corpo.size();
        long comeco = System.nanoTime(), fim = comeco + segundos * 1_000_000_000L, proximo = comeco;
        long n = 0, proximaConexao = 0;
        for (byte[] s : new ArrayList<byte[]>(corpo)) {
            Resultado res = executar(s);
            if (res.falha != null) return falhou(s, res, n);
            resultados.add(res.assinatura);
            pares.add(res.par);
        }
        while (System.nanoTime() < fim) {
            if (n == proximaConexao) {
                novaConexao(r.nextInt(4) > 0);
                proximaConexao = n + MIN_CONEXAO + r.nextInt(MAX_CONEXAO - MIN_CONEXAO);
            }
            byte[] base = corpo.get(r.nextInt(corpo.size()));
            byte[] m = Mutador.mutar(r, base, corpo);
            Resultado res = executar(m);
            n++;
            if (res.falha != null) return falhou(m, res, n);
            pares.add(res.par);
            if (resultados.add(res.assinatura) && corpo.size() < MAX_CORPO) corpo.add(m);
            long agora = System.nanoTime();
            if (agora >= proximo) {
                progresso(n, agora - comeco, resultados.size(), pares.size(), corpo.size() - sementes);
                proximo = agora + 10_000_000_000L;
            }
        }
        progresso(n, System.nanoTime() - comeco, resultados.size(), pares.size(), corpo.size() - sementes);
        escreverResultados(resultados);
        TELA.println("[fuzz] nenhuma falha");
        return false;
    }

    private static void escreverResultados(Set<String> resultados) {
        List<String> l = new ArrayList<String>(resultados);
        java.util.Collections.sort(l);
        try {
            Files.write(new File(saida, "resultados-" + semente + ".txt").toPath(), l,
                    java.nio.charset.StandardCharsets.UTF_8);
        } catch (IOException e) {
            TELA.println("[fuzz] resultados: " + e);
        }
    }

    private static void progresso(long n, long ns, int resultados, int pares, int novos) {
        TELA.printf(
                "[fuzz] %d execucoes, %.0f/s, %d resultados distintos, %d pares (tipo, desfecho), %d entradas novas%n",
                n, n / Math.max(1e-9, ns / 1e9), resultados, pares, novos);
    }

    private static boolean falhou(byte[] m, Resultado res, long n) {
        TELA.println("[fuzz] falha na execucao " + n + " (semente " + semente + ")");
        relatar(m, res.falha);
        return true;
    }

    /** Writes the input and the connection's inputs up to it; prints how to replay them. */
    private static synchronized void relatar(byte[] m, String falha) {
        TELA.println("[fuzz] " + falha);
        try {
            saida.mkdirs();
            File bin = new File(saida, "falha-" + semente + ".bin"), seq = new File(saida, "falha-" + semente + ".seq");
            Files.write(bin.toPath(), m == null ? new byte[0] : m);
            ByteArrayOutputStream b = new ByteArrayOutputStream();
            DataOutputStream o = new DataOutputStream(b);
            synchronized (desdeAConexao) {
                if (historia > MAX_HISTORIA) {
                    desdeAConexao.add(m);
                    TELA.println("[fuzz] sequencia incompleta: a conexao passou de " + (MAX_HISTORIA >> 20) + " MiB");
                }
                for (byte[] d : desdeAConexao) {
                    o.writeInt(d.length);
                    o.write(d);
                }
            }
            Files.write(seq.toPath(), b.toByteArray());
            TELA.println("[fuzz] entrada: " + bin + " (" + (m == null ? 0 : m.length) + " bytes)");
            TELA.println("[fuzz] com as anteriores da conexao: " + seq);
            TELA.println("[fuzz] repetir: FuzzCanal --reproduzir ARQUIVO " + saida);
        } catch (IOException e) {
            TELA.println("[fuzz] sem reprodutor: " + e);
        }
    }

    private static boolean reproduzir(File f) throws IOException {
        byte[] d = Files.readAllBytes(f.toPath());
        List<byte[]> l = new ArrayList<byte[]>();
        if (f.getName().endsWith(".seq")) {
            DataInputStream in = new DataInputStream(new ByteArrayInputStream(d));
            while (in.available() > 0) {
                byte[] m = new byte[in.readInt()];
                in.readFully(m);
                l.add(m);
            }
        } else {
            l.add(d);
        }
        for (int i = 0; i < l.size(); i++) {
            Resultado res = executar(l.get(i));
            if (res.falha != null) {
                TELA.println("[fuzz] falha na entrada " + (i + 1) + " de " + l.size() + ": " + res.falha);
                return true;
            }
        }
        TELA.println("[fuzz] " + l.size() + " entradas sem falha");
        return false;
    }

    static final class Resultado {
        String assinatura, par, falha;
    }

    /** One message through the handler and one frame; the outcome and its fault, if any. */
    static Resultado executar(byte[] m) {
        Resultado res = new Resultado();
        synchronized (desdeAConexao) {
            // Past the bound the reproducer keeps the connection's first inputs and the failing one.
            if (historia < MAX_HISTORIA) desdeAConexao.add(m);
            historia += m.length;
        }
        String tipo = m.length == 0              ? "vazio"
                : m.length > QuorvelCanal.MAXIMO ? "grande"
                                                 : Integer.toString(m[0] & 0xFF);
        Estado antes = new Estado();
        String desfecho = "ok";
        int lidos = 0;
        LOG.reset();
        atual = m;
        inicio = System.nanoTime();
        ocupado = true;
        try {
            if (m.length == 0 || m.length > QuorvelCanal.MAXIMO) {
                // The size rule lives in the hook itself.
                if (!QuorvelCanal.receber(new dk(QuorvelCanal.CANAL, m))) res.falha = "mensagem do canal nao consumida";
                desfecho = "descartada";
            } else {
                DataInputStream in = new DataInputStream(new ByteArrayInputStream(m));
                try {
                    processar.invoke(null, in);
                } catch (InvocationTargetException e) {
                    Throwable c = e.getCause();
                    if (!(c instanceof IOException)) res.falha = "escapou do leitor: " + pilha(c);
                    desfecho = c.getClass().getSimpleName();
                }
                lidos = m.length - in.available();
            }
            QuorvelTela.relogio += 50;
            String quadro = quadro();
            if (res.falha == null && quadro != null) res.falha = quadro;
        } catch (Throwable t) {
            if (res.falha == null) res.falha = "no quadro: " + pilha(t);
        } finally {
            ocupado = false;
        }
        String log = log();
        if (res.falha == null && log.startsWith("!"))
            res.falha = "registrado: " + log.substring(1) + "\n" + textoDoLog();
        res.par = tipo + "|" + desfecho;
        res.assinatura = res.par + "|" + (32 - Integer.numberOfLeadingZeros(lidos)) + "|" + antes.mudancas(new Estado())
                + "|" + log;
        return res;
    }

    private static String textoDoLog() {
        try {
            return LOG.toString("UTF-8");
        } catch (IOException e) {
            return "";
        }
    }

    /**
     * The agent's log lines of this input as tags ("hologramas/java.lang.X"), prefixed with "!"
     * when one is a fault: an Error, or a failure that switches a drawing feature off.
     */
    private static String log() {
        if (LOG.size() == 0) return "";
        StringBuilder tags = new StringBuilder();
        boolean falha = false;
        for (String linha : textoDoLog().split("\n")) {
            if (!linha.startsWith("[QuorvelCliente] ")) continue;
            String resto = linha.substring(17);
            int fim = 0;
            while (fim < resto.length() && Character.isLetter(resto.charAt(fim))) fim++;
            String tag = resto.substring(0, fim);
            Matcher e = EXCECAO.matcher(resto);
            String excecao = e.find() ? e.group() : "";
            if (excecao.endsWith("Error") || tag.equals("hologramas") || tag.equals("icone")) falha = true;
            tags.append(tag).append('/').append(excecao).append(' ');
        }
        return (falha ? "!" : "") + tags.toString().trim();
    }

    private static String pilha(Throwable t) {
        StringBuilder s = new StringBuilder(t.toString());
        for (StackTraceElement e : t.getStackTrace()) {
            s.append("\n    at ").append(e);
            if (e.getClassName().equals("FuzzCanal")) break;
        }
        return s.toString();
    }

    /**
     * A frame as the game's hooks draw one: holograms, the screen texts, the capes, wings and
     * skins of players the server named, the giant; null when the GL state came back balanced.
     */
    private static String quadro() {
        GL11.glEnable(LUZ);
        GL11.glEnable(TEXTURA);
        QuorvelHolo.desenhar(0.5F);
        GL11.glDisable(LUZ);
        GL11.glDisable(TEXTURA);
        QuorvelTela.desenhar(mc, 480, 270, new bhi());
        Set<String> nomes = new HashSet<String>(QuorvelCapas.vestindo.keySet());
        nomes.addAll(QuorvelCapas.asas.keySet());
        nomes.addAll(QuorvelSkins.novas.keySet());
        int n = 0;
        for (String nome : nomes) {
            if (n++ == 8) break;
            sq j = new sq();
            j.bS = nome;
            GL11.glEnable(FACES);
            if (QuorvelCapas.capa(false, j)) QuorvelCapas.desenharCapa(new bbz(), 0.0625F, j, 0.5F);
            QuorvelCapas.asas(j, 0.5F);
            GL11.glDisable(FACES);
            QuorvelSkins.modelo(j, MODELO);
            QuorvelSkins.textura(false, j);
            GL11.glBindTexture(TEXTURA, 0);
        }
        // Images nobody wears yet are decoded as a later frame would.
        for (String id : new ArrayList<String>(QuorvelCapas.novas.keySet())) QuorvelCapas.textura(mc.p, id);
        if (QuorvelMobs.doServidor != null) {
            QuorvelMobs.textura(new rz());
            GL11.glBindTexture(TEXTURA, 0);
        }
        Display.update();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("Display.update(") && !s.equals("Display.update(\"equilibrado\")")) {
                return "GL desequilibrado: " + s;
            }
        }
        return null;
    }

    /** What the server's messages change, cheaply compared before and after one input. */
    static final class Estado {
        final Object titulo = QuorvelTela.titulo, barra = QuorvelTela.barra, nomes = QuorvelConfig.proibidosNomes();
        final Object mob = QuorvelMobs.doServidor;
        final int mascara = QuorvelConfig.proibidoPeloServidor;
        final int[] tamanhos = {QuorvelTela.avisos.size(), QuorvelTela.elementos.size(), QuorvelHolo.holos.size(),
                QuorvelCapas.vestindo.size(), QuorvelCapas.asas.size(), QuorvelCapas.texturas.size(),
                QuorvelSkins.prontas.size(), mc.p.b.size()};
        final long guardaRoupa = new File(QuorvelConfig.pasta(), "guarda-roupa.json").length();

        String mudancas(Estado d) {
            StringBuilder s = new StringBuilder();
            s.append(titulo != d.titulo ? 't' : '-')
                    .append(barra != d.barra ? 'b' : '-')
                    .append(nomes != d.nomes ? 'n' : '-');
            s.append(mob != d.mob ? 'g' : '-').append(mascara != d.mascara ? 'm' : '-');
            s.append(guardaRoupa != d.guardaRoupa ? 'r' : '-');
            for (int i = 0; i < tamanhos.length; i++) s.append(Integer.signum(d.tamanhos[i] - tamanhos[i]) + 1);
            return s.toString();
        }
    }
}
