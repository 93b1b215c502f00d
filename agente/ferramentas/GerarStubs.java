import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;

/**
 * Writes compile-only class files for the classes of the member table. Class files, not Java
 * sources: the game's packaged class (net/minecraft/client/Minecraft) uses default-package
 * types, which Java source cannot name.
 */
public final class GerarStubs implements Opcodes {
    private GerarStubs() {
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("uso: GerarStubs <membros.txt> <pasta de saida>");
            System.exit(2);
        }
        List<String> linhas = Files.readAllLines(new File(args[0]).toPath(), StandardCharsets.UTF_8);
        try {
            for (Map.Entry<String, byte[]> e : gerar(linhas).entrySet()) {
                File f = new File(args[1], e.getKey() + ".class");
                f.getParentFile().mkdirs();
                Files.write(f.toPath(), e.getValue());
            }
        } catch (IllegalArgumentException e) {
            System.err.println(args[0] + ": " + e.getMessage());
            System.exit(1);
        }
    }

    /** Internal class name to class file (version 52), in table order. */
    public static Map<String, byte[]> gerar(List<String> linhas) {
        Map<String, Classe> classes = new LinkedHashMap<>();
        Classe atual = null;
        int n = 0;
        for (String bruta : linhas) {
            n++;
            // A note after the member (where its name comes from) starts at " #".
            int nota = bruta.indexOf(" #");
            String linha = (nota >= 0 ? bruta.substring(0, nota) : bruta).trim();
            if (linha.isEmpty() || linha.startsWith("#")) continue;
            String[] p = linha.split("\\s+");
            boolean estatico = p.length > 1 && p[1].equals("static");
            int i = estatico ? 2 : 1;
            switch (p[0]) {
                case "classe":
                case "interface":
                    boolean interface_ = p[0].equals("interface");
                    // The interfaces a game class implements let agent code pass it where the
                    // game does (the world as a block access).
                    int impl = Arrays.asList(p).indexOf("implements");
                    int fim = impl < 0 ? p.length : impl;
                    if (fim < 2 || fim > (interface_ ? 2 : 3) || (impl >= 0 && (interface_ || impl == p.length - 1))) {
                        throw erro(n, p[0] + " <nome> [<superclasse>] [implements <interface>...]");
                    }
                    if (classes.containsKey(p[1])) throw erro(n, "classe repetida " + p[1]);
                    String[] interfaces = impl < 0 ? null : Arrays.copyOfRange(p, impl + 1, p.length);
                    atual = new Classe(p[1], fim == 3 ? p[2] : "java/lang/Object", interfaces, interface_);
                    classes.put(p[1], atual);
                    break;
                case "campo":
                    if (atual == null || p.length != i + 2) throw erro(n, "campo [static] <descritor> <nome>");
                    if (atual.interface_) throw erro(n, "campo em interface");
                    int[] pos = {0};
                    tipo(p[i], pos, n);
                    if (pos[0] != p[i].length()) throw erro(n, "descritor invalido " + p[i]);
                    if (!atual.membros.add("campo " + p[i + 1])) throw erro(n, "campo repetido " + p[i + 1]);
                    atual.cw.visitField(ACC_PUBLIC | (estatico ? ACC_STATIC : 0), p[i + 1], p[i], null, null)
                            .visitEnd();
                    break;
                case "metodo":
                    // Checked exceptions are declared so that agent code can catch or pass on the
                    // game's and the library's own (LWJGLException from window creation).
                    boolean lanca = p.length > i + 3 && p[i + 2].equals("throws");
                    if (atual == null || (p.length != i + 2 && !lanca)) {
                        throw erro(n, "metodo [static] <descritor> <nome> [throws <classe>...]");
                    }
                    if (atual.interface_ && estatico) throw erro(n, "metodo static em interface");
                    String[] excecoes = lanca ? Arrays.copyOfRange(p, i + 3, p.length) : null;
                    for (int k = i + 3; lanca && k < p.length; k++) {
                        if (p[k].indexOf(';') >= 0 || p[k].indexOf('[') >= 0) throw erro(n, "excecao invalida " + p[k]);
                    }
                    metodo(atual, p[i], p[i + 1], estatico, excecoes, n);
                    break;
                default: throw erro(n, "linha desconhecida: " + p[0]);
            }
        }
        Map<String, byte[]> saida = new LinkedHashMap<>();
        for (Classe c : classes.values()) saida.put(c.nome, c.terminar());
        return saida;
    }

    private static final class Classe {
        final String nome;
        final String superclasse;
        final boolean interface_;
        final ClassWriter cw = new ClassWriter(ClassWriter.COMPUTE_MAXS);
        final Set<String> membros = new HashSet<>();

        Classe(String nome, String superclasse, String[] interfaces, boolean interface_) {
            this.nome = nome;
            this.superclasse = superclasse;
            this.interface_ = interface_;
            int acesso = ACC_PUBLIC | (interface_ ? ACC_INTERFACE | ACC_ABSTRACT : ACC_SUPER);
            cw.visit(V1_8, acesso, nome, null, interface_ ? "java/lang/Object" : superclasse, interfaces);
        }

        byte[] terminar() {
            // Game code builds its objects itself; stubs only need a constructor to extend.
            if (!interface_ && !membros.contains("metodo <init>()V")) construtor(ACC_PROTECTED, "()V", null);
            cw.visitEnd();
            return cw.toByteArray();
        }

        void construtor(int acesso, String desc, String[] excecoes) {
            MethodVisitor mv = cw.visitMethod(acesso, "<init>", desc, null, excecoes);
            mv.visitCode();
            mv.visitVarInsn(ALOAD, 0);
            mv.visitMethodInsn(INVOKESPECIAL, superclasse, "<init>", "()V", false);
            mv.visitInsn(RETURN);
            mv.visitMaxs(0, 0);
            mv.visitEnd();
        }
    }

    private static void metodo(Classe c, String descritor, String nome, boolean estatico, String[] excecoes, int n) {
        if (!descritor.startsWith("(") || descritor.indexOf(')') < 0) throw erro(n, "descritor invalido " + descritor);
        int[] pos = {1};
        while (pos[0] < descritor.length() && descritor.charAt(pos[0]) != ')') {
            if (tipo(descritor, pos, n) == 'V') throw erro(n, "descritor invalido " + descritor);
        }
        pos[0]++;
        char retorno = tipo(descritor, pos, n);
        if (pos[0] != descritor.length()) throw erro(n, "descritor invalido " + descritor);
        if (!c.membros.add("metodo " + nome + descritor)) throw erro(n, "metodo repetido " + nome + descritor);
        if (nome.equals("<init>")) {
            if (estatico || c.interface_ || retorno != 'V') throw erro(n, "construtor invalido");
            c.construtor(ACC_PUBLIC, descritor, excecoes);
            return;
        }
        if (c.interface_) {
            c.cw.visitMethod(ACC_PUBLIC | ACC_ABSTRACT, nome, descritor, null, excecoes).visitEnd();
            return;
        }
        MethodVisitor mv = c.cw.visitMethod(ACC_PUBLIC | (estatico ? ACC_STATIC : 0), nome, descritor, null, excecoes);
        mv.visitCode();
        mv.visitTypeInsn(NEW, "java/lang/Error");
        mv.visitInsn(DUP);
        mv.visitMethodInsn(INVOKESPECIAL, "java/lang/Error", "<init>", "()V", false);
        mv.visitInsn(ATHROW);
        mv.visitMaxs(0, 0);
        mv.visitEnd();
    }

    /** Reads one type at pos and returns its first character. */
    private static char tipo(String d, int[] pos, int n) {
        if (pos[0] >= d.length()) throw erro(n, "descritor incompleto " + d);
        char c = d.charAt(pos[0]++);
        switch (c) {
            case 'V':
            case 'Z':
            case 'B':
            case 'C':
            case 'S':
            case 'I':
            case 'J':
            case 'F':
            case 'D': return c;
            case '[':
                if (tipo(d, pos, n) == 'V') throw erro(n, "descritor invalido " + d);
                return c;
            case 'L': {
                int fim = d.indexOf(';', pos[0]);
                if (fim < 0 || fim == pos[0]) throw erro(n, "descritor incompleto " + d);
                pos[0] = fim + 1;
                return c;
            }
            default: throw erro(n, "descritor invalido " + d);
        }
    }

    private static IllegalArgumentException erro(int linha, String texto) {
        return new IllegalArgumentException("linha " + linha + ": " + texto);
    }
}
