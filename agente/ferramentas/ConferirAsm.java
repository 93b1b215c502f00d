import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Stream;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.FieldVisitor;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;
import org.objectweb.asm.Type;

/**
 * Holds the agent's compiled classes to the ASM the game brings (4.1): every ASM class and member
 * they refer to, and every ASM method they override, must be in the allow-list. The build
 * compiles against a newer ASM, where a wrong choice would compile and only fail in the game.
 */
public final class ConferirAsm {
    private static final String ASM = "org/objectweb/asm/";

    private ConferirAsm() {
    }

    public static void main(String[] args) throws IOException {
        List<byte[]> classes = new ArrayList<>();
        try (Stream<Path> s = Files.walk(new File(args[1]).toPath())) {
            for (Path p : (Iterable<Path>) s::iterator) {
                if (p.toString().endsWith(".class")) classes.add(Files.readAllBytes(p));
            }
        }
        Set<String> fora = conferir(Files.readAllLines(new File(args[0]).toPath(), StandardCharsets.UTF_8), classes);
        if (!fora.isEmpty()) {
            System.err.println("referencias a ASM fora de " + args[0] + ":");
            for (String f : fora) System.err.println("  " + f);
            System.exit(1);
        }
    }

    /** The references outside the list, as "<class> [<member> <descriptor>] (in <agent class>)". */
    public static Set<String> conferir(List<String> lista, List<byte[]> classes) {
        Set<String> permitidos = new HashSet<>();
        for (String l : lista) {
            String t = l.trim();
            if (t.isEmpty() || t.startsWith("#")) continue;
            String[] p = t.split("\\s+");
            permitidos.add(p[0].equals("classe") ? p[1] : p[1] + " " + p[2] + " " + p[3]);
        }
        final Map<String, String> superclasse = new HashMap<>();
        final Map<String, Set<String>> declarados = new HashMap<>();
        for (byte[] b : classes) {
            ClassReader r = new ClassReader(b);
            superclasse.put(r.getClassName(), r.getSuperName());
            final Set<String> d = new HashSet<>();
            declarados.put(r.getClassName(), d);
            r.accept(new ClassVisitor(Opcodes.ASM9) {
                @Override
                public FieldVisitor visitField(int a, String n, String desc, String s, Object v) {
                    d.add(n + " " + desc);
                    return null;
                }

                @Override
                public MethodVisitor visitMethod(int a, String n, String desc, String s, String[] e) {
                    d.add(n + " " + desc);
                    return null;
                }
            }, ClassReader.SKIP_CODE);
        }
        final Set<String> fora = new TreeSet<>();
        for (byte[] b : classes) {
            final ClassReader r = new ClassReader(b);
            final String onde = " (em " + r.getClassName() + ")";
            final Referencias ref = new Referencias(permitidos, superclasse, declarados, fora, onde);
            ref.tipo(Type.getObjectType(r.getSuperName()));
            for (String i : r.getInterfaces()) ref.tipo(Type.getObjectType(i));
            r.accept(new ClassVisitor(Opcodes.ASM9) {
                @Override
                public FieldVisitor visitField(int a, String n, String desc, String s, Object v) {
                    ref.tipo(Type.getType(desc));
                    return null;
                }

                @Override
                public MethodVisitor visitMethod(int a, String n, String desc, String s, String[] e) {
                    ref.tipo(Type.getMethodType(desc));
                    // An override of an ASM method counts as a use of that method.
                    String sup = superclasse.get(r.getClassName());
                    boolean herdavel = (a & (Opcodes.ACC_PRIVATE | Opcodes.ACC_STATIC)) == 0 && !n.equals("<init>");
                    if (sup != null && sup.startsWith(ASM) && herdavel && existe(sup, n, desc))
                        ref.membro(sup, n, desc);
                    return new MethodVisitor(Opcodes.ASM9) {
                        @Override
                        public void visitTypeInsn(int op, String tipo) {
                            ref.tipo(Type.getObjectType(tipo));
                        }

                        @Override
                        public void visitFieldInsn(int op, String dono, String nome, String d) {
                            ref.membro(dono, nome, d);
                        }

                        @Override
                        public void visitMethodInsn(int op, String dono, String nome, String d, boolean itf) {
                            ref.membro(dono, nome, d);
                        }

                        @Override
                        public void visitLdcInsn(Object v) {
                            if (v instanceof Type) ref.tipo((Type) v);
                        }
                    };
                }
            }, 0);
        }
        return fora;
    }

    /** Whether the ASM we compile against declares the method in the class or above it. */
    static boolean existe(String classe, String nome, String desc) {
        try {
            for (Class<?> c = Class.forName(classe.replace('/', '.')); c != null; c = c.getSuperclass()) {
                for (java.lang.reflect.Method m : c.getDeclaredMethods()) {
                    if (m.getName().equals(nome) && Type.getMethodDescriptor(m).equals(desc)) return true;
                }
            }
        } catch (ClassNotFoundException e) {
            return false;
        }
        return false;
    }

    private static final class Referencias {
        final Set<String> permitidos;
        final Map<String, String> superclasse;
        final Map<String, Set<String>> declarados;
        final Set<String> fora;
        final String onde;

        Referencias(Set<String> permitidos, Map<String, String> superclasse, Map<String, Set<String>> declarados,
                Set<String> fora, String onde) {
            this.permitidos = permitidos;
            this.superclasse = superclasse;
            this.declarados = declarados;
            this.fora = fora;
            this.onde = onde;
        }

        void tipo(Type t) {
            if (t.getSort() == Type.METHOD) {
                tipo(t.getReturnType());
                for (Type a : t.getArgumentTypes()) tipo(a);
            } else if (t.getSort() == Type.ARRAY) {
                tipo(t.getElementType());
            } else if (t.getSort() == Type.OBJECT && t.getInternalName().startsWith(ASM)
                    && !permitidos.contains(t.getInternalName())) {
                fora.add(t.getInternalName() + onde);
            }
        }

        void membro(String dono, String nome, String desc) {
            tipo(Type.getType(desc.startsWith("(") ? desc : "(" + desc + ")V"));
            // A member reached through one of our classes belongs to the first class that declares it.
            String c = dono;
            while (c != null && declarados.containsKey(c) && !declarados.get(c).contains(nome + " " + desc)) {
                c = superclasse.get(c);
            }
            if (c == null || !c.startsWith(ASM)) return;
            tipo(Type.getObjectType(c));
            if (!permitidos.contains(c + " " + nome + " " + desc)) fora.add(c + " " + nome + " " + desc + onde);
        }
    }
}
