import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.stream.Stream;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;
import org.objectweb.asm.Type;

/**
 * Test-only copies of the agent's default-package classes whose public static methods first
 * record their name and arguments (teste.Registro.agente) and then run their own body. Put ahead
 * of the agent archive on the class path, they show which agent method each hook reached, with
 * which values.
 */
public final class GerarGravadores implements Opcodes {
    private GerarGravadores() {
    }

    public static void main(String[] args) throws IOException {
        Path origem = Paths.get(args[0]);
        Path destino = Paths.get(args[1]);
        Files.createDirectories(destino);
        try (Stream<Path> s = Files.list(origem)) {
            for (Path p : (Iterable<Path>) s::iterator) {
                String nome = p.getFileName().toString();
                if (!nome.startsWith("Quorvel") || !nome.endsWith(".class") || nome.contains("$")) continue;
                Files.write(destino.resolve(nome), gravador(Files.readAllBytes(p)));
            }
        }
    }

    static byte[] gravador(byte[] bytes) {
        ClassReader leitor = new ClassReader(bytes);
        ClassWriter escritor = new ClassWriter(ClassWriter.COMPUTE_MAXS);
        final String classe = leitor.getClassName();
        leitor.accept(new ClassVisitor(ASM9, escritor) {
            @Override
            public MethodVisitor visitMethod(int acesso, String nome, String desc, String assinatura, String[] exc) {
                MethodVisitor mv = super.visitMethod(acesso, nome, desc, assinatura, exc);
                if ((acesso & (ACC_PUBLIC | ACC_STATIC)) != (ACC_PUBLIC | ACC_STATIC)) return mv;
                return new MethodVisitor(ASM9, mv) {
                    @Override
                    public void visitCode() {
                        super.visitCode();
                        registrar(mv, classe + "." + nome, desc);
                    }
                };
            }
        }, 0);
        return escritor.toByteArray();
    }

    private static void registrar(MethodVisitor mv, String metodo, String desc) {
        Type[] tipos = Type.getArgumentTypes(desc);
        mv.visitLdcInsn(metodo);
        mv.visitLdcInsn(tipos.length);
        mv.visitTypeInsn(ANEWARRAY, "java/lang/Object");
        int slot = 0;
        for (int i = 0; i < tipos.length; i++) {
            Type t = tipos[i];
            mv.visitInsn(DUP);
            mv.visitLdcInsn(i);
            mv.visitVarInsn(t.getOpcode(ILOAD), slot);
            caixa(mv, t);
            mv.visitInsn(AASTORE);
            slot += t.getSize();
        }
        mv.visitMethodInsn(INVOKESTATIC, "teste/Registro", "agente", "(Ljava/lang/String;[Ljava/lang/Object;)V", false);
    }

    private static void caixa(MethodVisitor mv, Type t) {
        String[] c;
        switch (t.getSort()) {
            case Type.BOOLEAN: c = new String[] {"java/lang/Boolean", "(Z)"}; break;
            case Type.INT: c = new String[] {"java/lang/Integer", "(I)"}; break;
            case Type.FLOAT: c = new String[] {"java/lang/Float", "(F)"}; break;
            case Type.DOUBLE: c = new String[] {"java/lang/Double", "(D)"}; break;
            case Type.LONG: c = new String[] {"java/lang/Long", "(J)"}; break;
            case Type.CHAR: c = new String[] {"java/lang/Character", "(C)"}; break;
            case Type.BYTE: c = new String[] {"java/lang/Byte", "(B)"}; break;
            case Type.SHORT: c = new String[] {"java/lang/Short", "(S)"}; break;
            default: return;
        }
        mv.visitMethodInsn(INVOKESTATIC, c[0], "valueOf", c[1] + "L" + c[0] + ";", false);
    }
}
