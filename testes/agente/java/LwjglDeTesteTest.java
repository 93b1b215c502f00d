import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.Test;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.Opcodes;
import org.objectweb.asm.tree.ClassNode;
import org.objectweb.asm.tree.FieldNode;
import org.objectweb.asm.tree.MethodNode;

/**
 * The recording LWJGL stand-in and the agent's LWJGL entries against Debian's LWJGL 2 (the
 * release the game carries): what the agent calls has the same classes, names, descriptors
 * and static-ness, and the key names answer as LWJGL's do, out-of-range codes included.
 */
public class LwjglDeTesteTest {
    private static final File LWJGL = new File(System.getProperty("lwjgl.jar"));
    private static final File SUBSTITUTO = new File(System.getProperty("jogo.teste"), "lwjgl");

    /** The stand-in's test controls, which LWJGL has not: tests set state and read records through them. */
    private static final List<String> CONTROLES = Arrays.asList("org/lwjgl/input/Keyboard segurar (IZ)V",
            "org/lwjgl/input/Mouse segurar (IZ)V", "org/lwjgl/input/Mouse mover (II)V",
            "org/lwjgl/input/Mouse apontar (III)V", "org/lwjgl/input/Mouse rodar (I)V",
            "org/lwjgl/opengl/Display recusadas Ljava/util/Set;", "org/lwjgl/opengl/GL11 falharEm I",
            "org/lwjgl/opengl/GL11 maxAnisotropia F", "org/lwjgl/opengl/GL11 listasVivas ()Ljava/util/Set;",
            "org/lwjgl/opengl/GL11 texturasVivas ()Ljava/util/Set;", "org/lwjgl/opengl/GL11 tirarVertices ()I",
            "org/lwjgl/opengl/GL11 estado ()Ljava/lang/String;", "org/lwjgl/opengl/GL20 falharCompilacao Z",
            "org/lwjgl/opengl/GL20 falharLigacao Z", "org/lwjgl/opengl/GL20 falharUso Z",
            "org/lwjgl/opengl/GL20 vivos ()Ljava/util/Set;",
            // Tests make the capabilities they stand for.
            "org/lwjgl/opengl/ContextCapabilities <init> ()V");

    private static ClassNode ler(InputStream in) throws Exception {
        ClassNode c = new ClassNode();
        new ClassReader(in).accept(c, ClassReader.SKIP_CODE);
        return c;
    }

    /** "name descriptor" to access flags of the public and protected members. */
    private static Map<String, Integer> visiveis(ClassNode c) {
        Map<String, Integer> m = new HashMap<>();
        int visivel = Opcodes.ACC_PUBLIC | Opcodes.ACC_PROTECTED;
        for (FieldNode f : c.fields)
            if ((f.access & visivel) != 0) m.put(f.name + " " + f.desc, f.access);
        for (MethodNode f : c.methods)
            if ((f.access & visivel) != 0) m.put(f.name + " " + f.desc, f.access);
        return m;
    }

    /** Each LWJGL class of the list, read from Debian's jar, or an assertion naming the one it lacks. */
    private static ClassNode real(ZipFile jar, String classe) throws Exception {
        ZipEntry e = jar.getEntry(classe + ".class");
        assertNotNull("o LWJGL nao tem " + classe, e);
        try (InputStream in = jar.getInputStream(e)) {
            return ler(in);
        }
    }

    @Test
    public void oSubstitutoTemAApiDoLwjgl() throws Exception {
        List<String> fora = new ArrayList<>();
        int conferidos = 0;
        try (ZipFile jar = new ZipFile(LWJGL); Stream<Path> s = Files.walk(new File(SUBSTITUTO, "org").toPath())) {
            for (Path p : (Iterable<Path>) s::iterator) {
                if (!p.toString().endsWith(".class")) continue;
                ClassNode nosso;
                try (InputStream in = Files.newInputStream(p)) {
                    nosso = ler(in);
                }
                if ((nosso.access & Opcodes.ACC_PUBLIC) == 0) continue;
                ClassNode deles = real(jar, nosso.name);
                if (!nosso.superName.equals(deles.superName)) fora.add(nosso.name + " estende " + nosso.superName);
                Map<String, Integer> reais = visiveis(deles);
                for (Map.Entry<String, Integer> m : visiveis(nosso).entrySet()) {
                    String nome = nosso.name + " " + m.getKey();
                    Integer acesso = reais.get(m.getKey());
                    if (CONTROLES.contains(nome)) {
                        if (acesso != null) fora.add(nome + " e do LWJGL, nao um controle");
                    } else if (acesso == null) {
                        fora.add(nome + " nao existe no LWJGL");
                    } else if ((acesso & Opcodes.ACC_STATIC) != (m.getValue() & Opcodes.ACC_STATIC)) {
                        fora.add(nome + " difere em static");
                    }
                    conferidos++;
                }
            }
        }
        assertEquals(new ArrayList<String>(), fora);
        assertTrue(conferidos > 60);
    }

    @Test
    public void osMembrosDoAgenteExistemNoLwjgl() throws Exception {
        File membros = new File(System.getProperty("agente.membros"));
        List<String> fora = new ArrayList<>();
        try (ZipFile jar = new ZipFile(LWJGL)) {
            ClassNode atual = null;
            for (String bruta : Files.readAllLines(membros.toPath(), StandardCharsets.UTF_8)) {
                int nota = bruta.indexOf(" #");
                String linha = (nota >= 0 ? bruta.substring(0, nota) : bruta).trim();
                if (linha.isEmpty() || linha.startsWith("#")) continue;
                String[] p = linha.split("\\s+");
                if (p[0].equals("classe") || p[0].equals("interface")) {
                    atual = p[1].startsWith("org/lwjgl/") ? real(jar, p[1]) : null;
                    if (atual != null && p.length > 2 && !atual.superName.equals(p[2]))
                        fora.add(linha + ": estende " + atual.superName);
                    continue;
                }
                if (atual == null) continue;
                boolean estatico = p[1].equals("static");
                int i = estatico ? 2 : 1;
                String chave = p[i + 1] + " " + p[i];
                Integer acesso = visiveis(atual).get(chave);
                if (acesso == null || ((acesso & Opcodes.ACC_STATIC) != 0) != estatico) {
                    fora.add(atual.name + ": " + linha);
                    continue;
                }
                if (p[0].equals("metodo")) {
                    List<String> declaradas =
                            new ArrayList<>(Arrays.asList(p).subList(Math.min(p.length, i + 3), p.length));
                    for (MethodNode m : atual.methods) {
                        if ((m.name + " " + m.desc).equals(chave)
                                && !new TreeSet<>(m.exceptions).equals(new TreeSet<>(declaradas))) {
                            fora.add(atual.name + ": " + linha + ": lanca " + m.exceptions);
                        }
                    }
                }
            }
        }
        assertEquals(new ArrayList<String>(), fora);
    }

    private static String chamar(Method m, Object arg) throws Exception {
        try {
            return String.valueOf(m.invoke(null, arg));
        } catch (InvocationTargetException e) {
            return e.getCause().getClass().getName();
        }
    }

    @Test
    public void nomesECodigosDasTeclasComoOsDoLwjgl() throws Exception {
        Class<?> nosso = org.lwjgl.input.Keyboard.class;
        try (URLClassLoader l = new URLClassLoader(new URL[] {LWJGL.toURI().toURL()}, null)) {
            Class<?> deles = l.loadClass("org.lwjgl.input.Keyboard");
            Method nomeReal = deles.getMethod("getKeyName", int.class),
                   nomeNosso = nosso.getMethod("getKeyName", int.class);
            Method codReal = deles.getMethod("getKeyIndex", String.class),
                   codNosso = nosso.getMethod("getKeyIndex", String.class);
            // Below 0 and from 256 LWJGL indexes past its table of names.
            assertEquals(ArrayIndexOutOfBoundsException.class.getName(), chamar(nomeReal, -100));
            for (int k = -101; k <= 257; k++) {
                String n = chamar(nomeReal, k);
                assertEquals("codigo " + k, n, chamar(nomeNosso, k));
                if (k >= 0 && k < 256 && !n.equals("null")) assertEquals(n, chamar(codReal, n), chamar(codNosso, n));
            }
            for (String n : new String[] {"LWIN", "RWIN", "NENHUMA", "", "w"})
                assertEquals(n, chamar(codReal, n), chamar(codNosso, n));
        }
    }
}
