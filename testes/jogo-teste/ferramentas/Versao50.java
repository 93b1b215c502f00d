import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.Opcodes;
import org.objectweb.asm.commons.ClassRemapper;
import org.objectweb.asm.commons.SimpleRemapper;

/**
 * Rewrites every class file under a folder to version 50 (Java 6) without stack-map frames, as
 * the real game's classes are, so the JVM verifies the rewritten classes the way it will in the
 * game. The game's one packaged class is written in the default package (Java source cannot name
 * default-package types from a package) and moved to its place here.
 */
public final class Versao50 {
    private Versao50() {
    }

    public static void main(String[] args) throws IOException {
        List<Path> classes = new ArrayList<>();
        try (Stream<Path> s = Files.walk(Paths.get(args[0]))) {
            s.filter(p -> p.toString().endsWith(".class")).forEach(classes::add);
        }
        Path raiz = Paths.get(args[0]);
        for (Path p : classes) {
            ClassReader leitor = new ClassReader(Files.readAllBytes(p));
            String nome = MUDAR.map(leitor.getClassName());
            Files.delete(p);
            Path novo = raiz.resolve((nome == null ? leitor.getClassName() : nome) + ".class");
            Files.createDirectories(novo.getParent());
            Files.write(novo, rebaixar(leitor));
        }
    }

    private static final SimpleRemapper MUDAR = new SimpleRemapper("Minecraft", "net/minecraft/client/Minecraft");

    static byte[] rebaixar(ClassReader leitor) {
        ClassWriter escritor = new ClassWriter(0);
        leitor.accept(new ClassVisitor(Opcodes.ASM9, new ClassRemapper(escritor, MUDAR)) {
            @Override
            public void visit(
                    int versao, int acesso, String nome, String assinatura, String superclasse, String[] interfaces) {
                super.visit(Opcodes.V1_6, acesso, nome, assinatura, superclasse, interfaces);
            }
        }, ClassReader.SKIP_FRAMES);
        return escritor.toByteArray();
    }
}
