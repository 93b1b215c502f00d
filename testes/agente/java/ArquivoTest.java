import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.File;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipInputStream;
import javax.imageio.ImageIO;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The built korrin-cliente.jar, its packer and the stub generator. */
public class ArquivoTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final File JAR = new File(System.getProperty("agente.jar"));

    private static byte[] ler(ZipFile zip, String nome) throws Exception {
        ZipEntry e = zip.getEntry(nome);
        if (e == null) fail("falta " + nome);
        try (InputStream in = zip.getInputStream(e)) {
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            byte[] b = new byte[8192];
            for (int n; (n = in.read(b)) > 0;) out.write(b, 0, n);
            return out.toByteArray();
        }
    }

    @Test
    public void manifestoEOrdemDasEntradas() throws Exception {
        try (ZipFile zip = new ZipFile(JAR)) {
            List<String> nomes = new ArrayList<>();
            for (ZipEntry e : Collections.list(zip.entries())) {
                nomes.add(e.getName());
                assertEquals(e.getName(), Empacotar.HORA_FIXA, e.getTimeLocal());
                assertEquals(e.getName(), null, e.getExtra());
            }
            assertEquals(Arrays.asList("META-INF/", "META-INF/MANIFEST.MF"), nomes.subList(0, 2));
            // Each folder right before what it holds, the rest in name order.
            List<String> ordenados = new ArrayList<>(nomes.subList(2, nomes.size()));
            Collections.sort(ordenados);
            assertEquals(ordenados, nomes.subList(2, nomes.size()));
            for (String n : nomes) {
                int barra = n.lastIndexOf('/', n.length() - 2);
                if (barra >= 0) assertTrue(n, nomes.indexOf(n.substring(0, barra + 1)) < nomes.indexOf(n));
            }
            assertArrayEquals(
                    ("Manifest-Version: 1.0\r\nPremain-Class: net.quorvel.cliente.Agente\r\n"
                            + "Implementation-Title: QuorvelCliente\r\nImplementation-Version: 0.20.1\r\n\r\n")
                            .getBytes(StandardCharsets.US_ASCII),
                    ler(zip, "META-INF/MANIFEST.MF"));
        }
    }

    @Test
    public void classesJava8SemStubs() throws Exception {
        try (ZipFile zip = new ZipFile(JAR)) {
            List<String> classes = new ArrayList<>();
            for (ZipEntry e : Collections.list(zip.entries())) {
                String n = e.getName();
                if (!n.endsWith(".class")) continue;
                classes.add(n);
                assertTrue("fora do agente: " + n, n.startsWith("net/quorvel/cliente/") || n.startsWith("Quorvel"));
                DataInputStream d = new DataInputStream(new ByteArrayInputStream(ler(zip, n)));
                assertEquals(n, 0xCAFEBABE, d.readInt());
                d.readUnsignedShort();
                assertEquals(n, 52, d.readUnsignedShort());
            }
            assertTrue(classes.containsAll(
                    Arrays.asList("net/quorvel/cliente/Agente.class", "net/quorvel/cliente/Agente$Transformador.class",
                            "net/quorvel/cliente/EntradaDoLauncher.class", "QuorvelPasta.class")));
        }
    }

    @Test
    public void imagens() throws Exception {
        Object[][] casos = {
                {"quorvel/fundo.jpg", 1280, 720, false},
                {"quorvel/escudo.png", 128, 128, true},
                {"quorvel/korrin-gigante.png", 64, 32, true},
        };
        try (ZipFile zip = new ZipFile(JAR)) {
            for (Object[] c : casos) {
                BufferedImage img = ImageIO.read(new ByteArrayInputStream(ler(zip, (String) c[0])));
                assertEquals((String) c[0], c[1], img.getWidth());
                assertEquals((String) c[0], c[2], img.getHeight());
                assertEquals((String) c[0], c[3], img.getColorModel().hasAlpha());
            }
        }
    }

    @Test
    public void empacotarDependeSoDosNomesEConteudos() throws Exception {
        File a = tmp.newFolder("a");
        File b = tmp.newFolder("b");
        String[] arquivos = {"z.txt", "pasta/b.class", "pasta/a.class", "A.class", "META-INF/velho.MF"};
        for (int i = 0; i < arquivos.length; i++) {
            for (File raiz : new File[] {a, b}) {
                String nome = raiz == a ? arquivos[i] : arquivos[arquivos.length - 1 - i];
                File f = new File(raiz, nome);
                f.getParentFile().mkdirs();
                Files.write(f.toPath(), nome.getBytes(StandardCharsets.UTF_8));
                f.setLastModified(raiz == a ? 1_000_000_000_000L : 1_600_000_000_000L);
            }
        }
        List<String> manifesto = Arrays.asList("Manifest-Version: 1.0");
        byte[] pa = Empacotar.empacotar(a, manifesto);
        assertArrayEquals(pa, Empacotar.empacotar(b, manifesto));
        List<String> nomes = new ArrayList<>();
        try (ZipInputStream z = new ZipInputStream(new ByteArrayInputStream(pa))) {
            for (ZipEntry e; (e = z.getNextEntry()) != null;) nomes.add(e.getName());
        }
        assertEquals(Arrays.asList("META-INF/", "META-INF/MANIFEST.MF", "A.class", "pasta/", "pasta/a.class",
                             "pasta/b.class", "z.txt"),
                nomes);
    }

    @Test
    public void stubsDaTabela() throws Exception {
        final Map<String, byte[]> f = GerarStubs.gerar(Arrays.asList("# comentario", "classe a/b/C  # mapa: Coisa",
                "campo static [[Ljava/lang/String; x", "campo I y", "metodo (IJ[Lmp;)Lmp; f", "metodo (Z)V <init>", "",
                "classe mp bfq", "metodo static ()[F g", "classe bfq", "interface lx #nome com cerquilha",
                "metodo ()I a", "classe a/Falha java/lang/Exception", "classe a/Janela implements lx java/io/Closeable",
                "metodo static (Lmp;)V criar throws a/Falha java/io/IOException  # dado",
                "metodo (I)V <init> throws a/Falha"));
        assertEquals(Arrays.asList("a/b/C", "mp", "bfq", "lx", "a/Falha", "a/Janela"), new ArrayList<>(f.keySet()));
        ClassLoader carregador = new ClassLoader(null) {
            @Override
            protected Class<?> findClass(String nome) throws ClassNotFoundException {
                byte[] b = f.get(nome.replace('.', '/'));
                if (b == null) throw new ClassNotFoundException(nome);
                return defineClass(nome, b, 0, b.length);
            }
        };
        Class<?> c = carregador.loadClass("a.b.C");
        Class<?> mp = carregador.loadClass("mp");
        assertTrue(Modifier.isPublic(c.getModifiers()));
        java.lang.reflect.Field x = c.getField("x");
        assertEquals(String[][].class, x.getType());
        assertTrue(Modifier.isStatic(x.getModifiers()));
        assertEquals(int.class, c.getField("y").getType());
        assertFalse(Modifier.isStatic(c.getField("y").getModifiers()));
        Method m = c.getMethod("f", int.class, long.class, java.lang.reflect.Array.newInstance(mp, 0).getClass());
        assertEquals(mp, m.getReturnType());
        assertTrue(Modifier.isPublic(c.getConstructor(boolean.class).getModifiers()));
        assertTrue(Modifier.isProtected(c.getDeclaredConstructor().getModifiers()));
        try {
            m.invoke(c.getConstructor(boolean.class).newInstance(true), 1, 2L, null);
            fail("o stub rodou");
        } catch (java.lang.reflect.InvocationTargetException e) {
            assertEquals(Error.class, e.getCause().getClass());
        }
        assertEquals("bfq", mp.getSuperclass().getName());
        assertTrue(Modifier.isStatic(mp.getMethod("g").getModifiers()));
        assertEquals(float[].class, mp.getMethod("g").getReturnType());
        Class<?> falha = carregador.loadClass("a.Falha");
        Class<?> janela = carregador.loadClass("a.Janela");
        assertEquals(Exception.class, falha.getSuperclass());
        assertEquals(Arrays.asList(carregador.loadClass("lx"), java.io.Closeable.class),
                Arrays.asList(janela.getInterfaces()));
        assertEquals(0, mp.getInterfaces().length);
        assertEquals(Arrays.asList(falha, java.io.IOException.class),
                Arrays.asList(janela.getMethod("criar", mp).getExceptionTypes()));
        assertEquals(Arrays.asList(falha), Arrays.asList(janela.getConstructor(int.class).getExceptionTypes()));
        assertEquals(0, m.getExceptionTypes().length);
        Class<?> lx = carregador.loadClass("lx");
        assertTrue(lx.isInterface());
        assertTrue(Modifier.isAbstract(lx.getMethod("a").getModifiers()));
        for (byte[] b : f.values()) {
            DataInputStream d = new DataInputStream(new ByteArrayInputStream(b));
            d.readInt();
            d.readUnsignedShort();
            assertEquals(52, d.readUnsignedShort());
        }

        String[][] ruins = {
                {"campo I x"},
                {"classe a", "campo I"},
                {"classe a", "campo Lsem/fim x"},
                {"classe a", "metodo (I x"},
                {"classe a", "metodo (Q)V x"},
                {"classe a", "metodo ()VV x"},
                {"classe a", "metodo static ()V <init>"},
                {"classe a", "classe a"},
                {"coisa a"},
                {"classe a", "metodo (V)V x"},
                {"classe a", "metodo ()V x", "metodo ()V x"},
                {"interface a", "campo I x"},
                {"interface a", "metodo static ()V x"},
                {"classe a", "metodo ()V x throws"},
                {"classe a", "metodo ()V x lanca b"},
                {"classe a", "metodo ()V x throws Lb;"},
                {"classe a", "metodo ()V x throws [b"},
                {"classe a implements"},
                {"classe a b c implements d"},
                {"interface a implements b"},
        };
        for (String[] r : ruins) {
            try {
                GerarStubs.gerar(Arrays.asList(r));
                fail("aceitou " + Arrays.toString(r));
            } catch (IllegalArgumentException e) {
                assertTrue(e.getMessage(), e.getMessage().startsWith("linha " + r.length + ":"));
            }
        }
    }
}
