import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.FieldVisitor;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;

/**
 * Holds the member table, or a folder of class files standing in for the game, to the 1.5.2
 * client's mapping (jogo-1.5.2-membros.txt) and its field types and superclasses
 * (jogo-1.5.2-tipos.txt). Both are written from the same idea of the game; only the mapping
 * can say a name is wrong before the real client does.
 */
public final class ConferirMapa {
    private static final Pattern PAPEL = Pattern.compile("mapa: ([A-Za-z0-9_$]+)");

    private ConferirMapa() {
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("uso: ConferirMapa <pasta da referencia> <membros.txt | pasta de classes>");
            System.exit(2);
        }
        Referencia ref = Referencia.ler(new File(args[0]));
        File alvo = new File(args[1]);
        List<String> erros;
        if (alvo.isDirectory()) {
            List<byte[]> classes = new ArrayList<>();
            try (Stream<Path> s = Files.walk(alvo.toPath())) {
                for (Path p : (Iterable<Path>) s::iterator) {
                    if (p.toString().endsWith(".class")) classes.add(Files.readAllBytes(p));
                }
            }
            erros = conferirClasses(ref, classes);
        } else {
            erros = conferirTabela(ref, Files.readAllLines(alvo.toPath(), StandardCharsets.UTF_8));
        }
        if (!erros.isEmpty()) {
            System.err.println(args[1] + ": o cliente 1.5.2 (" + args[0] + ") diz outra coisa:");
            for (String e : erros) System.err.println("  " + e);
            System.exit(1);
        }
    }

    /** The client's classes, members and types, by obfuscated name. */
    public static final class Referencia {
        final Map<String, String> classes = new HashMap<>();
        final Map<String, String> superclasse = new HashMap<>();
        /** "class field" to readable name. */
        final Map<String, String> campos = new HashMap<>();
        /** "class field" to its known types. */
        final Map<String, List<String>> tipos = new HashMap<>();
        /** "class name descriptor" to readable name. */
        final Map<String, String> metodos = new HashMap<>();
        /** Class to "name descriptor" of its methods, in file order. */
        final Map<String, List<String>> metodosDe = new HashMap<>();
        final Map<String, Set<String>> construtores = new HashMap<>();

        public static Referencia ler(File pasta) throws IOException {
            return new Referencia(
                    Files.readAllLines(new File(pasta, "jogo-1.5.2-membros.txt").toPath(), StandardCharsets.UTF_8),
                    Files.readAllLines(new File(pasta, "jogo-1.5.2-tipos.txt").toPath(), StandardCharsets.UTF_8));
        }

        public Referencia(List<String> membros, List<String> tiposDosCampos) {
            List<String> todas = new ArrayList<>(membros);
            todas.addAll(tiposDosCampos);
            for (String l : todas) {
                String[] p = l.trim().split("\\s+");
                switch (p[0]) {
                    case "CL": classes.put(p[1], p[2]); break;
                    case "SC": superclasse.put(p[1], p[2]); break;
                    case "FD": campos.put(p[1] + " " + p[2], p[3]); break;
                    case "FT":
                        tipos.computeIfAbsent(p[1] + " " + p[2], k -> new ArrayList<>()).add(p.length > 3 ? p[3] : "?");
                        break;
                    case "MD":
                        metodos.put(p[1] + " " + p[2] + " " + p[3], p[4]);
                        metodosDe.computeIfAbsent(p[1], k -> new ArrayList<>()).add(p[2] + " " + p[3]);
                        break;
                    case "CT": construtores.computeIfAbsent(p[1], k -> new HashSet<>()).add(p[2]); break;
                    default: break;
                }
            }
        }

        /** The class and its superclasses up to java/lang/Object. */
        List<String> linhagem(String classe) {
            List<String> l = new ArrayList<>();
            for (String c = classe; c != null && !l.contains(c); c = superclasse.get(c)) l.add(c);
            if (!l.get(l.size() - 1).equals("java/lang/Object")) l.add("java/lang/Object");
            return l;
        }

        /** Null when the field's type agrees with the mapping, else what the client has. */
        String tipoErrado(String classe, String campo, String desc) {
            List<String> t = tipos.get(classe + " " + campo);
            if (t == null) return null;
            boolean conhecido = false;
            for (String d : t) {
                // "?" alone is a type nobody resolved; "?Name" keeps only the simple name.
                boolean semNome = d.equals("?") || d.equals("?return");
                if (d.equals(desc) || d.startsWith("?") && !semNome && desc.endsWith("/" + d.substring(1) + ";"))
                    return null;
                conhecido |= !semNome;
            }
            return conhecido ? "o tipo no jogo e " + String.join(" ou ", t) : null;
        }

        String metodosChamados(String classe, String nome) {
            List<String> m = new ArrayList<>();
            for (String s : metodosDe.getOrDefault(classe, new ArrayList<>())) {
                if (s.startsWith(nome + " "))
                    m.add(s.substring(nome.length() + 1) + " " + metodos.get(classe + " " + s));
            }
            return m.isEmpty() ? "nenhum metodo " + nome : "o jogo tem " + nome + " " + String.join(", ", m);
        }
    }

    /** Whether the name is one of the client's own classes (not LWJGL's or the JDK's). */
    static boolean doJogo(String classe) {
        return classe.indexOf('/') < 0 || classe.startsWith("net/minecraft/");
    }

    /** Every line of the member table that the client contradicts, with what it has instead. */
    public static List<String> conferirTabela(Referencia ref, List<String> linhas) {
        List<String> erros = new ArrayList<>();
        String atual = null;
        int n = 0;
        for (String bruta : linhas) {
            n++;
            int inicioNota = bruta.indexOf(" #");
            String linha = (inicioNota >= 0 ? bruta.substring(0, inicioNota) : bruta).trim();
            String nota = inicioNota >= 0 ? bruta.substring(inicioNota + 2).trim() : "";
            if (linha.isEmpty() || linha.startsWith("#")) continue;
            String[] p = linha.split("\\s+");
            boolean classe = p[0].equals("classe") || p[0].equals("interface");
            if (classe) atual = p[1];
            if (atual == null || !doJogo(atual)) continue;
            String onde = "linha " + n + " (" + linha + "): ";
            Matcher m = PAPEL.matcher(nota);
            String papel = m.find() ? m.group(1) : null;
            if (nota.contains("nao confirmado")) erros.add(onde + "nota 'nao confirmado'");
            else if (papel == null) erros.add(onde + "sem o nome do jogo na nota (mapa: <nome>)");
            String real = ref.classes.get(atual);
            if (real == null) {
                if (classe) erros.add(onde + "o jogo nao tem a classe " + atual);
                continue;
            }
            String erro = classe ? conferirClasse(ref, p, real, papel) : conferirMembro(ref, atual, p, papel);
            if (erro != null) erros.add(onde + erro);
        }
        return erros;
    }

    private static String conferirClasse(Referencia ref, String[] p, String real, String papel) {
        String c = p[1];
        List<String> faltas = new ArrayList<>();
        if (papel != null && !papel.equals(real)) faltas.add(c + " e " + real + " no jogo, nao " + papel);
        boolean interface_ = p[0].equals("interface");
        if (interface_ && (ref.superclasse.containsKey(c) || ref.construtores.containsKey(c))) {
            faltas.add(c + " e uma classe no jogo");
        }
        int impl = java.util.Arrays.asList(p).indexOf("implements");
        int fim = impl < 0 ? p.length : impl;
        if (!interface_ && fim == 3) {
            String e = superclasseErrada(ref, c, p[2]);
            if (e != null) faltas.add(e);
        }
        for (int k = impl + 1; impl >= 0 && k < p.length; k++) {
            String e = interfaceErrada(ref, c, p[k]);
            if (e != null) faltas.add(e);
        }
        return faltas.isEmpty() ? null : String.join("; ", faltas);
    }

    private static String superclasseErrada(Referencia ref, String c, String sup) {
        List<String> l = ref.linhagem(c);
        return l.subList(1, l.size()).contains(sup)
                ? null
                : sup + " nao e superclasse de " + c + " no jogo (" + String.join(" < ", l) + ")";
    }

    /**
     * The mapping holds no implements clauses: a class implements an interface when it, its
     * superclasses or (an abstract class) its subclasses answer each of its methods.
     */
    private static String interfaceErrada(Referencia ref, String c, String itf) {
        if (!ref.classes.containsKey(itf)) return "o jogo nao tem a interface " + itf;
        List<String> acima = ref.linhagem(c);
        List<String> abaixo = new ArrayList<>();
        for (String d : ref.classes.keySet()) {
            if (!d.equals(c) && ref.linhagem(d).contains(c)) abaixo.add(d);
        }
        for (String m : ref.metodosDe.getOrDefault(itf, new ArrayList<>())) {
            boolean tem = false;
            for (String a : acima) tem |= ref.metodos.containsKey(a + " " + m);
            for (String d : abaixo) tem |= ref.metodos.containsKey(d + " " + m);
            if (!tem) return c + " nao tem " + m + " de " + itf + " (" + ref.classes.get(itf) + ")";
        }
        return null;
    }

    private static String conferirMembro(Referencia ref, String c, String[] p, String papel) {
        boolean estatico = p.length > 1 && p[1].equals("static");
        String desc = p[estatico ? 2 : 1];
        String nome = p.length > (estatico ? 3 : 2) ? p[estatico ? 3 : 2] : "";
        if (p[0].equals("campo")) {
            String real = ref.campos.get(c + " " + nome);
            if (real == null) return "o jogo nao tem o campo " + c + "." + nome;
            String tipo = ref.tipoErrado(c, nome, desc);
            if (tipo != null) return tipo;
            return papel == null || papel.equals(real) ? null
                                                       : c + "." + nome + " e " + real + " no jogo, nao " + papel;
        }
        if (nome.equals("<init>")) {
            String real = ref.classes.get(c);
            if (!desc.equals("()V") && !ref.construtores.getOrDefault(c, new HashSet<>()).contains(desc)) {
                return "o jogo nao tem o construtor " + c + desc + " (tem "
                        + new TreeSet<>(ref.construtores.getOrDefault(c, new HashSet<>())) + ")";
            }
            return papel == null || papel.equals(real) ? null : "construtor de " + real + ", nao de " + papel;
        }
        String real = ref.metodos.get(c + " " + nome + " " + desc);
        if (real == null) return "o jogo nao tem " + c + "." + nome + desc + ": " + ref.metodosChamados(c, nome);
        return papel == null || papel.equals(real) ? null
                                                   : c + "." + nome + desc + " e " + real + " no jogo, nao " + papel;
    }

    /**
     * Every class, superclass, interface, constructor and member of the client's own classes
     * among these class files that the client does not have. Other classes (helpers of a
     * stand-in, named with a capital or in a package of their own) are left alone; what a test
     * needs beyond the client's members lives there.
     */
    public static List<String> conferirClasses(Referencia ref, List<byte[]> arquivos) {
        Map<String, List<String>> porClasse = new LinkedHashMap<>();
        for (byte[] b : arquivos) {
            ClassReader r = new ClassReader(b);
            final String c = r.getClassName();
            if (!doJogo(c) || !Character.isLowerCase(c.charAt(0)) && c.indexOf('/') < 0) continue;
            final List<String> faltas = new ArrayList<>();
            porClasse.put(c, faltas);
            if (!ref.classes.containsKey(c)) {
                faltas.add("o jogo nao tem a classe " + c);
                continue;
            }
            boolean interface_ = (r.getAccess() & Opcodes.ACC_INTERFACE) != 0;
            if (interface_ && (ref.superclasse.containsKey(c) || ref.construtores.containsKey(c))) {
                faltas.add(c + " e uma classe no jogo");
            }
            String sup = r.getSuperName();
            if (!interface_ && !sup.equals("java/lang/Object")) {
                String e = superclasseErrada(ref, c, sup);
                if (e != null) faltas.add(e);
            }
            for (String i : r.getInterfaces()) {
                if (!doJogo(i)) continue;
                String e = interfaceErrada(ref, c, i);
                if (e != null) faltas.add(e);
            }
            r.accept(new ClassVisitor(Opcodes.ASM9) {
                @Override
                public FieldVisitor visitField(int a, String n, String desc, String s, Object v) {
                    if ((a & Opcodes.ACC_SYNTHETIC) != 0) return null;
                    String e = conferirMembro(ref, c, new String[] {"campo", desc, n}, null);
                    if (e != null) faltas.add("campo " + desc + " " + n + ": " + e);
                    return null;
                }

                @Override
                public MethodVisitor visitMethod(int a, String n, String desc, String s, String[] e) {
                    // A static initializer is code, not a member the mapping lists.
                    if ((a & (Opcodes.ACC_SYNTHETIC | Opcodes.ACC_BRIDGE)) != 0 || n.equals("<clinit>")) return null;
                    String erro = conferirMembro(ref, c, new String[] {"metodo", desc, n}, null);
                    if (erro != null) faltas.add("metodo " + desc + " " + n + ": " + erro);
                    return null;
                }
            }, ClassReader.SKIP_CODE);
        }
        List<String> erros = new ArrayList<>();
        for (Map.Entry<String, List<String>> e : porClasse.entrySet()) {
            for (String f : e.getValue()) erros.add(e.getKey() + ": " + f);
        }
        java.util.Collections.sort(erros);
        return erros;
    }
}
