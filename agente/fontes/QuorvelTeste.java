import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import org.lwjgl.input.Keyboard;

/** Developer test mode (-Dquorvel.teste): F9 plays sample server messages through the channel. */
public final class QuorvelTeste {
    public static final boolean ativo = System.getProperty("quorvel.teste") != null;
    static final int F9 = 67;
    static boolean antes;

    private QuorvelTeste() {
    }

    /** Every HUD frame while active; a failure ends the sequence and reaches the HUD frame. */
    public static void tick(net.minecraft.client.Minecraft jogo) throws IOException {
        boolean f9 = Keyboard.isKeyDown(F9);
        boolean borda = f9 && !antes;
        antes = f9;
        if (!borda || jogo.g == null) return;
        bdv eu = jogo.g;
        String capa = System.getProperty("quorvel.capa");
        if (capa != null) {
            enviar(81, "teste", arquivo(capa));
            enviar(80, eu.bS, "teste");
        }
        String asas = System.getProperty("quorvel.asas");
        if (asas != null) {
            enviar(81, "teste_asas", arquivo(asas));
            enviar(82, eu.bS, "teste_asas");
        }
        enviar(32, "§6§lSOBREVIVENTE", "§fO evento comeca em 10s", 10, 70, 20);
        enviar(33, "§aPesca: §f+1 Salmao §7(estamina 87/120)", 100);
        enviar(34, (short) 264, "Conquista!", "Primeiro diamante", 120);
        enviar(34, (short) 388, "Entrega recebida", "§fSeu §dVIP Ametista§f foi ativado", 120);
        enviar(64, "combate", (byte) 1, (short) 0, "§cEm combate: §f12s");
        double giro = Math.toRadians(eu.A);
        enviar(48, 1, eu.u - Math.sin(giro) * 4, eu.v + 0.5, eu.w + Math.cos(giro) * 4, (short) 3, "§6§lMINA PVP",
                "§fReseta em §e4:59", "§7Clique para ir");
    }

    /** The file's bytes; one larger than the channel's limit is refused, as its u16 length would be wrong. */
    static byte[] arquivo(String nome) throws IOException {
        File f = new File(nome);
        long n = f.length();
        if (n > QuorvelCanal.MAXIMO) {
            throw new IOException("teste: " + nome + " tem " + n + " bytes, mais que " + QuorvelCanal.MAXIMO);
        }
        return Files.readAllBytes(f.toPath());
    }

    /** One message in the channel's wire format, handed to its incoming handler as if the server sent it. */
    private static void enviar(int tipo, Object... campos) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        DataOutputStream o = new DataOutputStream(b);
        o.writeByte(tipo);
        for (Object c : campos) {
            if (c instanceof String) o.writeUTF((String) c);
            else if (c instanceof Byte) o.writeByte((Byte) c);
            else if (c instanceof Short) o.writeShort((Short) c);
            else if (c instanceof Integer) o.writeInt((Integer) c);
            else if (c instanceof Double) o.writeDouble((Double) c);
            else {
                byte[] d = (byte[]) c;
                o.writeShort(d.length);
                o.write(d);
            }
        }
        QuorvelCanal.processar(new DataInputStream(new ByteArrayInputStream(b.toByteArray())));
    }
}
