import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;
import net.minecraft.client.Minecraft;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.lwjgl.opengl.Display;
import org.lwjgl.opengl.GL11;

/** Capes, wings, the wardrobe file and the image cache, with the channel's own messages. */
public class QuorvelCapasTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();
    private ServidorDeTeste.Par par;
    private Minecraft mc;

    @Before
    public void iniciar() throws Exception {
        QuorvelConfig.iniciar(tmp.getRoot());
        par = new ServidorDeTeste.Par();
        mc = ServidorDeTeste.jaConectado();
    }

    @After
    public void zerar() throws Exception {
        par.close();
        QuorvelCapas.zerar();
    }

    static byte[] png(int w, int h) throws Exception {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        ImageIO.write(new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB), "png", b);
        return b.toByteArray();
    }

    private File quorvel(String nome) {
        return new File(tmp.getRoot(), "quorvel/" + nome);
    }

    @Test
    public void quadrosDaCapa() throws Exception {
        int[][] casos = {
                {64, 32, 1}, {64, 64, 2}, {64, 96, 3}, {64, 100, 1}, {64, 2080, 64}, {64, 2112, 64}, {1, 5, 1}};
        for (int[] c : casos) {
            assertEquals(c[0] + "x" + c[1], c[2], QuorvelCapas.quadros(c[0], c[1]));
            String id = "q" + c[1];
            QuorvelCapas.imagem(id, png(c[0], c[1]));
            QuorvelCapas.textura(mc.p, id);
            assertEquals(id, c[2], (int) QuorvelCapas.quadros.get(id));
        }
        // Beyond 512 x 4,096 or 2,097,152 pixels nothing is decoded and the old texture stays.
        Integer velha = QuorvelCapas.textura(mc.p, "q32");
        QuorvelCapas.imagem("q32", png(513, 32));
        assertEquals(velha, QuorvelCapas.textura(mc.p, "q32"));
        QuorvelCapas.imagem("q32", "nao e png".getBytes(StandardCharsets.US_ASCII));
        assertEquals(velha, QuorvelCapas.textura(mc.p, "q32"));
    }

    @Test
    public void nomesDoCache() throws Exception {
        byte[] imagem = png(64, 32);
        String[][] casos = {{"capa_01", "sim"}, {"Capa", "nao"}, {"a23456789012345678901234567890123", "nao"},
                {"a2345678901234567890123456789012", "sim"}, {"../x", "nao"}, {"", "nao"}};
        for (String[] c : casos) {
            assertTrue(ServidorDeTeste.tipo(81).utf(c[0]).i16(imagem.length).cru(imagem).enviar());
            assertTrue(c[0], QuorvelCapas.novas.containsKey(c[0]));
            File f = quorvel("cache-capas/" + c[0] + ".png");
            assertEquals(c[0], c[1].equals("sim"), f.isFile());
            if (f.isFile()) assertArrayEquals(imagem, Files.readAllBytes(f.toPath()));
        }
        assertTrue(ServidorDeTeste.tipo(81).utf("vazia").i16(0).enviar());
        assertFalse(QuorvelCapas.novas.containsKey("vazia"));
        assertEquals(Arrays.asList("a2345678901234567890123456789012.png", "capa_01.png"), listar("cache-capas"));
    }

    @Test
    public void cacheGuardaNoMaximo512ArquivosTirandoOsMaisVelhos() throws Exception {
        File cache = quorvel("cache-capas");
        cache.mkdirs();
        long base = System.currentTimeMillis() - 10_000_000L;
        // Written out of order: the age is the modification time, not the name.
        for (int i = 0; i < QuorvelCapas.MAX_IMAGENS; i++) {
            File f = new File(cache, "velha_" + i + ".png");
            Files.write(f.toPath(), new byte[] {1});
            assertTrue(f.setLastModified(base + (i * 7919L % QuorvelCapas.MAX_IMAGENS) * 1000));
        }
        byte[] imagem = png(64, 32);
        String[] mais = {"nova_a", "nova_b", "nova_a"};
        for (String id : mais) assertTrue(ServidorDeTeste.tipo(81).utf(id).i16(imagem.length).cru(imagem).enviar());
        List<String> l = listar("cache-capas");
        assertEquals(QuorvelCapas.MAX_IMAGENS, l.size());
        assertTrue(l.contains("nova_a.png") && l.contains("nova_b.png"));
        // The two oldest went: those whose place in the age order is 0 and 1.
        for (int i = 0; i < QuorvelCapas.MAX_IMAGENS; i++) {
            long idade = i * 7919L % QuorvelCapas.MAX_IMAGENS;
            assertEquals("velha_" + i, idade >= 2, l.contains("velha_" + i + ".png"));
        }
    }

    private List<String> listar(String pasta) {
        String[] nomes = quorvel(pasta).list();
        List<String> l = new ArrayList<String>(Arrays.asList(nomes == null ? new String[0] : nomes));
        Collections.sort(l);
        return l;
    }

    @Test
    public void arquivoDoGuardaRoupa() throws Exception {
        Object[][] casos = {
                {Collections.<String[]>emptyList(),
                        "{\n  \"capa\": \"\",\n  \"asas\": \"a\\\\b\",\n  \"atualizado\": 5,\n"
                                + "  \"itens\": [\n  ]\n}\n"},
                {Arrays.asList(
                         new String[] {"c1", "Capa \"azul\"", "0"}, new String[] {"s\u00e9", "Caf\u00e9\t\u20ac", "2"}),
                        "{\n  \"capa\": \"\",\n  \"asas\": \"a\\\\b\",\n  \"atualizado\": 5,\n  \"itens\": [\n"
                                + "    {\"id\": \"c1\", \"nome\": \"Capa \\\"azul\\\"\", \"tipo\": \"0\"},\n"
                                + "    {\"id\": \"s\\u00e9\", \"nome\": \"Caf\\u00e9 \\u20ac\", \"tipo\": \"2\"}\n  ]\n}\n"},
        };
        for (Object[] c : casos) {
            @SuppressWarnings("unchecked") List<String[]> itens = (List<String[]>) c[0];
            String texto = QuorvelCapas.textoGuardaRoupa(null, "a\\b", itens, 5);
            assertEquals(c[1], texto);
            Map<?, ?> lido = (Map<?, ?>) new JsonEstrito(texto).ler();
            assertEquals("a\\b", lido.get("asas"));
            assertEquals(itens.size(), ((List<?>) lido.get("itens")).size());
        }
    }

    @Test
    public void guardaRoupaPeloCanalSoDoNossoServidor() throws Exception {
        ServidorDeTeste m = ServidorDeTeste.tipo(83)
                                    .utf("c1")
                                    .utf("")
                                    .i16(2)
                                    .utf("c1")
                                    .utf("Capa")
                                    .u8(0)
                                    .utf("w1")
                                    .utf("Asas \u00e9")
                                    .u8(7);
        assertTrue(m.enviar());
        String texto = new String(Files.readAllBytes(quorvel("guarda-roupa.json").toPath()), StandardCharsets.UTF_8);
        Map<?, ?> lido = (Map<?, ?>) new JsonEstrito(texto).ler();
        assertEquals("c1", lido.get("capa"));
        assertEquals("0", ((Map<?, ?>) ((List<?>) lido.get("itens")).get(1)).get("tipo"));
        assertEquals("Asas \u00e9", ((Map<?, ?>) ((List<?>) lido.get("itens")).get(1)).get("nome"));
        assertFalse(quorvel("guarda-roupa.json.tmp").exists());

        // Another server: no file is written.
        quorvel("guarda-roupa.json").delete();
        QuorvelConfig.servidor = "localhost:1";
        mc.g.a = new bdk();
        QuorvelCanal.tick(mc);
        byte[] imagem = png(64, 32);
        assertTrue(m.enviar());
        assertTrue(ServidorDeTeste.tipo(81).utf("outra").i16(imagem.length).cru(imagem).enviar());
        assertFalse(quorvel("guarda-roupa.json").exists());
        assertFalse(quorvel("cache-capas/outra.png").exists());
    }

    // The wardrobe requests (message 100) sent on the connection.
    private List<String> pedidos() {
        List<String> l = new ArrayList<String>();
        for (dk p : ServidorDeTeste.enviados(mc.g.a)) {
            if (p.c.length == 0 || (p.c[0] & 0xFF) != 100) continue;
            ServidorDeTeste.Leitor r = new ServidorDeTeste.Leitor(p.c);
            r.u8();
            l.add(r.u8() + ":" + r.utf());
            assertTrue(r.fim());
        }
        return l;
    }

    @Test
    public void visualPedeOQueOLauncherEscolheu() throws Exception {
        String[][] casos = {{"capa=\n", "0:"}, {"capa = Capa_Azul \nasas=Asa1\n", "0:capa_azul,1:asa1"},
                {"asas=\n", "1:"}, {"outra=1\n", ""}};
        for (String[] c : casos) {
            mc.g.a = new bdk();
            Files.write(quorvel("visual.properties").toPath(), c[0].getBytes(StandardCharsets.ISO_8859_1));
            QuorvelCapas.aoConectar(mc);
            assertEquals(c[0], c[1], String.join(",", pedidos()));
        }
        // Unchanged and not forced: nothing again.
        QuorvelCapas.visualConferido = 0;
        QuorvelCapas.tique(mc);
        assertTrue(pedidos().isEmpty());
    }

    // Draws the player's cape and wings as the game's hook would; the GL state must come back balanced.
    private List<String> desenhar(sq j) {
        GL11.glEnable(2884);
        boolean capa = QuorvelCapas.capa(false, j);
        if (capa) QuorvelCapas.desenharCapa(new bbz(), 0.0625F, j, 0.5F);
        QuorvelCapas.asas(j, 0.5F);
        assertTrue(GL11.glIsEnabled(2884));
        GL11.glDisable(2884);
        GL11.glBindTexture(3553, 0);
        Display.update();
        List<String> l = new ArrayList<String>();
        for (String s : teste.Registro.tirar()) {
            if (s.startsWith("Display.update(")) assertEquals("Display.update(\"equilibrado\")", s);
            else if (s.startsWith("jogo bbz.c") || s.startsWith("GL11.glBindTexture(3553, 1")) l.add(s);
        }
        return l;
    }

    @Test
    public void capaEAsasNoJogador() throws Exception {
        sq j = new sq();
        j.bS = "Alguem";
        QuorvelCapas.definir("ALGUEM", "anim");
        QuorvelCapas.imagem("anim", png(64, 96));
        QuorvelCapas.definirAsas("alguem", "asa");
        QuorvelCapas.imagem("asa", png(64, 32));
        List<String> l = desenhar(j);
        assertEquals(2, l.size()); // cape bound, cloth drawn; wings bound
        assertEquals(3, (int) QuorvelCapas.quadros.get("anim"));

        QuorvelConfig.definirModulo("capa_fisica", false);
        l = desenhar(j);
        assertEquals("jogo bbz.c 0.0625", l.get(1));

        // Invisible: no wings; a failing wings step leaves the GL state as it was.
        Instrumentos.entidade(j).invisivel = true;
        assertEquals(2, desenhar(j).size());
        Instrumentos.entidade(j).invisivel = false;
        j.ce = null;
        assertEquals(2, desenhar(j).size());

        // A player without a cape keeps the game's answer; an empty id takes the cape off.
        QuorvelCapas.definir("alguem", "");
        assertFalse(QuorvelCapas.capa(false, j));
        assertTrue(QuorvelCapas.capa(true, j));
    }

    @Test
    public void mapasTemTeto() {
        for (int i = 0; i < QuorvelCapas.MAX_JOGADORES + 10; i++) QuorvelCapas.definir("j" + i, "c");
        assertEquals(QuorvelCapas.MAX_JOGADORES, QuorvelCapas.vestindo.size());
        QuorvelCapas.definir("j0", "outra");
        assertEquals("outra", QuorvelCapas.vestindo.get("j0"));
        for (int i = 0; i < QuorvelCapas.MAX_IMAGENS + 10; i++) QuorvelCapas.imagem("X" + i, new byte[] {1});
        assertEquals(QuorvelCapas.MAX_IMAGENS, QuorvelCapas.novas.size());
    }

    private static String letras(int n, char c) {
        char[] t = new char[n];
        Arrays.fill(t, c);
        return new String(t);
    }

    @Test
    public void nomesEIdsLongosNaoFicam() {
        Object[][] casos = {
                // type, name length, id length, kept
                {80, 16, 256, true},
                {80, 17, 1, false},
                {80, 1, 257, false},
                {82, 16, 256, true},
                {82, 17, 1, false},
                {82, 1, 257, false},
        };
        for (Object[] c : casos) {
            QuorvelCapas.limpar();
            String nome = letras((Integer) c[1], 'n'), id = letras((Integer) c[2], 'i');
            assertTrue(ServidorDeTeste.tipo((Integer) c[0]).utf(nome).utf(id).enviar());
            String guardado = ((Integer) c[0] == 80 ? QuorvelCapas.vestindo : QuorvelCapas.asas).get(nome);
            assertEquals(Arrays.toString(c), c[3], id.equals(guardado));
        }
        // A server filling every player slot with texts at the message limit held 128 MiB.
        String grande = letras(16380, 'x');
        for (int i = 0; i < QuorvelCapas.MAX_JOGADORES; i++) {
            ServidorDeTeste.tipo(80).utf(i + grande).utf(grande).enviar();
        }
        long guardados = 0;
        for (Map.Entry<String, String> e : QuorvelCapas.vestindo.entrySet())
            guardados += e.getKey().length() + e.getValue().length();
        assertTrue(guardados + " caracteres",
                guardados <= QuorvelCapas.MAX_JOGADORES * (QuorvelCapas.MAX_NOME + QuorvelCapas.MAX_ID));
    }

    /** A strict reader of the JSON the wardrobe file uses: objects, arrays, strings, integers. */
    static final class JsonEstrito {
        private final String s;
        private int i;

        JsonEstrito(String s) {
            this.s = s;
        }

        Object ler() {
            Object v = valor();
            espacos();
            if (i != s.length()) throw new IllegalArgumentException("sobra em " + i);
            return v;
        }

        private void espacos() {
            while (i < s.length() && " \n\r\t".indexOf(s.charAt(i)) >= 0) i++;
        }

        private void esperar(char c) {
            espacos();
            if (i >= s.length() || s.charAt(i) != c) throw new IllegalArgumentException("esperava " + c + " em " + i);
            i++;
        }

        private Object valor() {
            espacos();
            char c = s.charAt(i);
            if (c == '{') {
                i++;
                Map<String, Object> m = new LinkedHashMap<String, Object>();
                espacos();
                if (s.charAt(i) == '}') {
                    i++;
                    return m;
                }
                do {
                    espacos();
                    String k = texto();
                    esperar(':');
                    if (m.put(k, valor()) != null) throw new IllegalArgumentException("chave repetida " + k);
                    espacos();
                } while (s.charAt(i++) == ',');
                if (s.charAt(i - 1) != '}') throw new IllegalArgumentException("objeto em " + i);
                return m;
            }
            if (c == '[') {
                i++;
                List<Object> l = new ArrayList<Object>();
                espacos();
                if (s.charAt(i) == ']') {
                    i++;
                    return l;
                }
                do {
                    l.add(valor());
                    espacos();
                } while (s.charAt(i++) == ',');
                if (s.charAt(i - 1) != ']') throw new IllegalArgumentException("lista em " + i);
                return l;
            }
            if (c == '"') return texto();
            int ini = i;
            if (c == '-') i++;
            while (i < s.length() && Character.isDigit(s.charAt(i))) i++;
            if (i == ini) throw new IllegalArgumentException("valor em " + i);
            return Long.parseLong(s.substring(ini, i));
        }

        private String texto() {
            if (s.charAt(i++) != '"') throw new IllegalArgumentException("texto em " + i);
            StringBuilder b = new StringBuilder();
            for (char c; (c = s.charAt(i++)) != '"';) {
                if (c < 0x20) throw new IllegalArgumentException("controle em " + i);
                if (c != '\\') {
                    b.append(c);
                    continue;
                }
                char e = s.charAt(i++);
                if (e == 'u') {
                    b.append((char) Integer.parseInt(s.substring(i, i + 4), 16));
                    i += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    b.append(e);
                } else {
                    throw new IllegalArgumentException("escape " + e);
                }
            }
            return b.toString();
        }
    }
}
