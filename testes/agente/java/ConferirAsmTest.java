import static org.junit.Assert.assertEquals;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.TreeSet;
import org.junit.Test;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;

/** The build's hold on the ASM 4.1 API, on small classes made here. */
public class ConferirAsmTest implements Opcodes {
    private static List<String> lista() throws Exception {
        return Files.readAllLines(new File(System.getProperty("asm.lista")).toPath(), StandardCharsets.UTF_8);
    }

    /** A method visitor subclass with one extra method and one method body making the given call. */
    private static byte[] visitante(String extraNome, String extraDesc, String dono, String nome, String desc) {
        ClassWriter cw = new ClassWriter(ClassWriter.COMPUTE_MAXS);
        cw.visit(V1_8, ACC_PUBLIC, "X", null, "org/objectweb/asm/MethodVisitor", null);
        MethodVisitor extra = cw.visitMethod(ACC_PUBLIC, extraNome, extraDesc, null, null);
        extra.visitCode();
        extra.visitInsn(RETURN);
        extra.visitMaxs(0, 0);
        MethodVisitor m = cw.visitMethod(ACC_PUBLIC | ACC_STATIC, "usar", "()V", null, null);
        m.visitCode();
        m.visitInsn(ACONST_NULL);
        m.visitMethodInsn(INVOKEVIRTUAL, dono, nome, desc, false);
        m.visitInsn(RETURN);
        m.visitMaxs(0, 0);
        cw.visitEnd();
        return cw.toByteArray();
    }

    @Test
    public void soOQueO41Tem() throws Exception {
        String cinco = "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V";
        String quatro = "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
        Object[][] casos = {
                {visitante("visitMethodInsn", quatro, "org/objectweb/asm/ClassWriter", "toByteArray", "()[B"),
                        Collections.emptyList()},
                {visitante("visitMethodInsn", cinco, "org/objectweb/asm/ClassWriter", "toByteArray", "()[B"),
                        Arrays.asList("org/objectweb/asm/MethodVisitor visitMethodInsn " + cinco + " (em X)")},
                {visitante("outro", "()V", "org/objectweb/asm/ClassReader", "getClassName", "()Ljava/lang/String;"),
                        Arrays.asList("org/objectweb/asm/ClassReader getClassName ()Ljava/lang/String; (em X)")},
                // Through our own class, a member of its ASM superclass.
                {visitante("outro", "()V", "X", "visitMethodInsn", cinco),
                        Arrays.asList("org/objectweb/asm/MethodVisitor visitMethodInsn " + cinco + " (em X)")},
                {visitante("outro", "()V", "X", "outro", "()V"), Collections.emptyList()},
                {visitante("visitParameter", "(Ljava/lang/String;I)V", "org/objectweb/asm/tree/ClassNode", "a", "()V"),
                        Arrays.asList("org/objectweb/asm/MethodVisitor visitParameter (Ljava/lang/String;I)V (em X)",
                                "org/objectweb/asm/tree/ClassNode (em X)",
                                "org/objectweb/asm/tree/ClassNode a ()V (em X)")},
        };
        for (Object[] c : casos) {
            assertEquals(new TreeSet<>((List<?>) c[1]),
                    ConferirAsm.conferir(lista(), Collections.singletonList((byte[]) c[0])));
        }
    }
}
