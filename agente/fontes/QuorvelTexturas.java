import java.io.File;
import java.io.FileInputStream;
import java.io.InputStream;
import java.lang.management.ManagementFactory;
import java.lang.reflect.Field;
import java.util.Locale;
import java.util.Properties;

/** Switches the game's texture pack while it runs when the launcher writes textura.properties. */
public final class QuorvelTexturas {
    static final long INTERVALO = 3000;
    static File arquivo;
    static long conferido, lido;
    static int falhas;
    /**
     * The game's start: a choice written before it (left from an earlier run) does not switch
     * packs at the first look. The JVM's start, not this class's first use, so a pack chosen
     * while the game sat at its title screen still counts.
     */
    static final long inicio = inicioDaJvm();

    private QuorvelTexturas() {
    }

    private static long inicioDaJvm() {
        try {
            return ManagementFactory.getRuntimeMXBean().getStartTime();
        } catch (Throwable t) {
            return System.currentTimeMillis();
        }
    }

    /** Every HUD frame. */
    public static void tique(net.minecraft.client.Minecraft jogo) {
        if (falhas > 3) return;
        long agora = QuorvelHud.agora();
        if (conferido != 0 && agora - conferido < INTERVALO) return;
        conferido = agora;
        try {
            if (arquivo == null) arquivo = new File(QuorvelConfig.pasta(), "textura.properties");
            long quando = arquivo.isFile() ? arquivo.lastModified() : 0;
            if (quando == 0 || quando == lido) return;
            long antes = lido;
            lido = quando;
            if (antes == 0 && quando < inicio) return;
            Properties p = new Properties();
            InputStream in = new FileInputStream(arquivo);
            try {
                p.load(in);
            } finally {
                in.close();
            }
            aplicar(jogo, p.getProperty("pacote", "").trim());
        } catch (Throwable t) {
            if (++falhas == 1) System.err.println("[QuorvelCliente] texturas: " + t);
        }
    }

    private static void aplicar(net.minecraft.client.Minecraft jogo, String nome) throws Exception {
        bju lista = jogo.D;
        lista.c();
        boolean padrao = nome.isEmpty() || nome.equalsIgnoreCase("Default");
        Object alvo = null;
        if (padrao) {
            alvo = campo(bju.class, "a").get(null);
        } else {
            Field arq = campo(bjp.class, "a");
            for (Object o : lista.d()) {
                if (!(o instanceof bjp)) continue;
                File f = (File) arq.get(o);
                if (f != null && f.getName().equals(nome)) {
                    alvo = o;
                    break;
                }
            }
        }
        if (alvo == null) {
            System.out.println("[QuorvelCliente] texturas: pacote nao encontrado: " + nome);
            return;
        }
        if (alvo == lista.e()) return;
        if (!lista.a((bjt) alvo)) return;
        jogo.p.c();
        if (jogo.e != null && jogo.f != null) jogo.f.a();
        QuorvelTela.actionBar("§7" + (padrao ? "Texturas padrao do jogo" : "Pacote de textura: " + semZip(nome)), 60);
    }

    static String semZip(String nome) {
        return nome.toLowerCase(Locale.ROOT).endsWith(".zip") ? nome.substring(0, nome.length() - 4) : nome;
    }

    private static Field campo(Class<?> c, String nome) throws NoSuchFieldException {
        Field f = c.getDeclaredField(nome);
        f.setAccessible(true);
        return f;
    }
}
