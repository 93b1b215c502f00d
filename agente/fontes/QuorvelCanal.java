import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.function.LongConsumer;
import net.minecraft.client.Minecraft;

/** The agent's plugin channel with the network's game servers. */
public final class QuorvelCanal {
    public static final String CANAL = "QUORVEL|KRN";
    public static final String VERSAO = "quorvelcliente-0.20.1";
    public static final int MAXIMO = 32768;
    /** The game-server address when the settings have none. */
    static final String SERVIDOR_PADRAO = "jogar.quorvel.com.br:25603";
    static final long ESPERA_BILHETE_MS = 3500;
    static final int MAX_ITENS = 512;
    static final int MAX_LINHAS = 16;

    /** The network handler of the connection last set up. */
    private static Object conexaoAtual;
    /** Whether that connection goes to the network's own game server. */
    private static volatile boolean nosso;
    private static volatile boolean desafioVisto;
    /** The ticket thread's wait when set (tests); a plain sleep otherwise. */
    static volatile LongConsumer dormir;

    private QuorvelCanal() {
    }

    /** Every frame: a new network handler is a new connection. */
    public static void tick(Minecraft mc) {
        bdk rede = rede(mc);
        if (rede == null) {
            conexaoAtual = null;
            return;
        }
        if (rede == conexaoAtual) return;
        conexaoAtual = rede;
        QuorvelTela.limpar();
        QuorvelHolo.limpar();
        QuorvelCapas.limpar();
        QuorvelSkins.limpar();
        QuorvelMobs.limpar();
        QuorvelConfig.proibirPeloServidor(0);
        QuorvelConfig.proibirPorNome(null);
        desafioVisto = false;
        String servidor = QuorvelConfig.servidor;
        nosso = QuorvelRede.eh(QuorvelRede.parAtual(), servidor.isEmpty() ? SERVIDOR_PADRAO : servidor);
        enviarCru(mc, "REGISTER", CANAL.getBytes(StandardCharsets.UTF_8));
        iniciarBilhete(mc, rede, nosso);
        QuorvelSkins.aoConectar(mc);
        QuorvelCapas.aoConectar(mc);
    }

    /** Whether the current connection goes to the network's own game server. */
    static boolean nossoServidor() {
        return nosso && conexaoAtual != null;
    }

    private static bdk rede(Minecraft mc) {
        if (mc == null) return null;
        bdv jogador = mc.g;
        return jogador == null ? null : jogador.a;
    }

    private static void iniciarBilhete(final Minecraft mc, final bdk rede, final boolean nosso) {
        // Taken now: a thread still running after its connection ended keeps its own wait.
        final LongConsumer d = dormir;
        Thread t = new Thread(new Runnable() {
            @Override
            public void run() {
                // Another server gets no ticket, and none is fetched for it.
                String b = nosso ? buscarBilhete(d) : null;
                if (Thread.currentThread().isInterrupted() || rede(mc) != rede) return;
                try {
                    // On the handler just checked: the player's may already be another connection's.
                    rede.c(new dk(CANAL, mensagem(1, b == null ? "" : b, VERSAO)));
                } catch (Exception e) {
                    System.err.println("[QuorvelCliente] bilhete: " + e);
                }
            }
        }, "QuorvelCliente-bilhete");
        t.setDaemon(true);
        t.start();
    }

    private static String buscarBilhete(LongConsumer d) {
        String b = doAgente("pegarBilhete");
        if (b == null) b = doAgente("novoBilhete");
        if (b != null) return b;
        if (d != null) {
            d.accept(ESPERA_BILHETE_MS);
        } else {
            try {
                Thread.sleep(ESPERA_BILHETE_MS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return null;
            }
        }
        return doAgente("novoBilhete");
    }

    // The entry point ran in the system class loader; ours may be another one.
    private static String doAgente(String metodo) {
        try {
            Class<?> c = Class.forName("net.quorvel.cliente.Agente", true, ClassLoader.getSystemClassLoader());
            return (String) c.getMethod(metodo).invoke(null);
        } catch (Throwable t) {
            return null;
        }
    }

    /** Hook of the game's custom payload handling: true when the packet is ours. */
    public static boolean receber(dk pacote) {
        if (pacote == null || !CANAL.equals(pacote.a)) return false;
        byte[] dados = pacote.c;
        if (dados == null || dados.length == 0 || dados.length > MAXIMO) return true;
        try {
            processar(new DataInputStream(new ByteArrayInputStream(dados)));
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] pacote QUORVEL|KRN malformado: " + e);
        }
        return true;
    }

    static void processar(DataInputStream in) throws IOException {
        int tipo = in.readUnsignedByte();
        switch (tipo) {
            case 16:
                // The integrity challenge has no answer of ours.
                if (!desafioVisto) System.out.println("[QuorvelCliente] desafio de integridade ignorado");
                desafioVisto = true;
                break;
            case 17: QuorvelConfig.proibirPeloServidor(in.readInt()); break;
            case 19: QuorvelConfig.proibirPorNome(in.readUTF()); break;
            case 32: QuorvelTela.titulo(in.readUTF(), in.readUTF(), in.readInt(), in.readInt(), in.readInt()); break;
            case 33: QuorvelTela.actionBar(in.readUTF(), in.readInt()); break;
            case 34: QuorvelTela.notificacao(in.readShort(), in.readUTF(), in.readUTF(), in.readInt()); break;
            case 48: {
                int id = in.readInt();
                double x = in.readDouble(), y = in.readDouble(), z = in.readDouble();
                String[] linhas = new String[Math.min(Math.max(in.readShort(), 0), MAX_LINHAS)];
                for (int i = 0; i < linhas.length; i++) linhas[i] = in.readUTF();
                QuorvelHolo.definir(id, x, y, z, linhas);
                break;
            }
            case 49: QuorvelHolo.remover(in.readInt()); break;
            case 50: QuorvelHolo.limpar(); break;
            case 64: QuorvelTela.elemento(in.readUTF(), in.readByte() & 3, in.readShort(), in.readUTF()); break;
            case 65: QuorvelTela.removerElemento(in.readUTF()); break;
            case 80: QuorvelCapas.definir(in.readUTF(), in.readUTF()); break;
            case 81: {
                String id = in.readUTF();
                byte[] png = bytes(in);
                // Images end up in files the launcher reads: only from our own server.
                if (png != null && nossoServidor()) QuorvelCapas.imagem(id, png);
                break;
            }
            case 82: QuorvelCapas.definirAsas(in.readUTF(), in.readUTF()); break;
            case 83: {
                String capa = in.readUTF(), asas = in.readUTF();
                int n = Math.min(in.readUnsignedShort(), MAX_ITENS);
                List<String[]> itens = new ArrayList<String[]>(n);
                for (int i = 0; i < n; i++) {
                    String id = in.readUTF(), nome = in.readUTF();
                    int tipoItem = in.readUnsignedByte();
                    itens.add(new String[] {id, nome, String.valueOf(tipoItem > 2 ? 0 : tipoItem)});
                }
                if (nossoServidor()) QuorvelCapas.guardaRoupa(capa, asas, itens);
                break;
            }
            case 97: {
                String jogador = in.readUTF();
                QuorvelSkins.recebida(jogador, bytes(in));
                break;
            }
            case 98: {
                String nome = in.readUTF();
                byte[] png = bytes(in);
                QuorvelMobs.recebida(nome, png == null ? new byte[0] : png);
                break;
            }
            default: break;
        }
    }

    // u16 length and the bytes; a length outside 1..32,768 is not read and gives null.
    private static byte[] bytes(DataInputStream in) throws IOException {
        int n = in.readUnsignedShort();
        if (n < 1 || n > MAXIMO) return null;
        byte[] b = new byte[n];
        in.readFully(b);
        return b;
    }

    /** One message: the type byte, then each field (String as utf, Integer as u8, byte[] as u16 length and bytes). */
    static byte[] mensagem(int tipo, Object... campos) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        DataOutputStream o = new DataOutputStream(b);
        o.writeByte(tipo);
        for (Object c : campos) {
            if (c instanceof String) {
                o.writeUTF((String) c);
            } else if (c instanceof Integer) {
                o.writeByte((Integer) c);
            } else {
                byte[] d = (byte[]) c;
                o.writeShort(d.length);
                o.write(d);
            }
        }
        return b.toByteArray();
    }

    /** Sends one message on the channel. */
    public static void enviar(Minecraft mc, byte[] dados) {
        enviarCru(mc, CANAL, dados);
    }

    private static void enviarCru(Minecraft mc, String canal, byte[] dados) {
        try {
            bdk rede = rede(mc);
            if (rede != null) rede.c(new dk(canal, dados));
        } catch (Exception e) {
            System.err.println("[QuorvelCliente] envio: " + e);
        }
    }

    /** Forgets the connection; tests only. */
    static void zerar() {
        conexaoAtual = null;
        nosso = false;
    }
}
