import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Test;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.Opcodes;

/**
 * The build's check of the member table and of the test game against a small mapping: a good
 * entry passes, and each kind of mismatch fails naming the line and what the client has.
 */
public class ConferirMapaTest {
    // a < b < c; b answers interface i, nobody j; b's field y is known only by its simple name.
    private static final ConferirMapa.Referencia REF = new ConferirMapa.Referencia(
            Arrays.asList("# comentario", "CL a Pai", "CL b Filho", "CL c Neto", "CL i Coisa", "CL j Outra",
                    "CL net/minecraft/client/Minecraft Minecraft", "FD b x campoX", "FD b y campoY", "FD b w field_1_w",
                    "MD b m (I)V metodoM", "MD b n ()Lb; func_2_n", "MD i m (I)V metodoM", "MD j k ()V func_3_k",
                    "CT b (Ljava/lang/String;)V", "CT a (I)V"),
            Arrays.asList("SC b a", "SC c b", "FT b x I", "FT b y ?Pattern", "FT b w ?", "FT b w [I"));

    private static List<String> tabela(String... linhas) {
        return ConferirMapa.conferirTabela(REF, Arrays.asList(linhas));
    }

    @Test
    public void entradasCertasPassam() {
        assertEquals(Collections.emptyList(),
                tabela("# comentario", "classe c a  # mapa: Neto (a superclass further up)",
                        "classe b a implements i  # dado; mapa: Filho", "campo I x  # dado; mapa: campoX",
                        "campo Ljava/util/regex/Pattern; y  # mapa: campoY",
                        "campo [I w  # mapa: field_1_w (what it holds)", "metodo (I)V m  # mapa: metodoM",
                        "metodo ()Lb; n  # mapa: func_2_n", "metodo (Ljava/lang/String;)V <init>  # mapa: Filho (text)",
                        "metodo ()V <init>  # mapa: Filho()", "interface i  # mapa: Coisa",
                        "classe net/minecraft/client/Minecraft  # mapa: Minecraft",
                        // LWJGL is not the game's: no note needed.
                        "classe org/lwjgl/X", "metodo static ()V y"));
    }

    @Test
    public void cadaDesacordoNomeiaALinhaEOQueOJogoTem() {
        // The line under test is the second (after "classe b a  # mapa: Filho") unless it is a classe line.
        String[][] casos = {
                {"classe z  # mapa: Z", "linha 1 (classe z): o jogo nao tem a classe z"},
                {"classe b  # mapa: Pai", "linha 1 (classe b): b e Filho no jogo, nao Pai"},
                {"classe b  # nao confirmado: Filho", "linha 1 (classe b): nota 'nao confirmado'"},
                {"classe b  # dado", "linha 1 (classe b): sem o nome do jogo na nota (mapa: <nome>)"},
                {"classe b c  # mapa: Filho",
                        "linha 1 (classe b c): c nao e superclasse de b no jogo (b < a < java/lang/Object)"},
                {"interface b  # mapa: Filho", "linha 1 (interface b): b e uma classe no jogo"},
                {"classe a implements j  # mapa: Pai", "linha 1 (classe a implements j): a nao tem k ()V de j (Outra)"},
                {"classe a implements q  # mapa: Pai", "linha 1 (classe a implements q): o jogo nao tem a interface q"},
                {"metodo (J)V m  # mapa: metodoM",
                        "linha 2 (metodo (J)V m): o jogo nao tem b.m(J)V: o jogo tem m (I)V metodoM"},
                {"metodo ()V k  # mapa: k", "linha 2 (metodo ()V k): o jogo nao tem b.k()V: nenhum metodo k"},
                {"metodo (I)V m  # mapa: getM", "linha 2 (metodo (I)V m): b.m(I)V e metodoM no jogo, nao getM"},
                {"metodo (I)V <init>  # mapa: Filho",
                        "linha 2 (metodo (I)V <init>): o jogo nao tem o construtor b(I)V (tem [(Ljava/lang/String;)V])"},
                {"metodo (Ljava/lang/String;)V <init>  # mapa: Pai",
                        "linha 2 (metodo (Ljava/lang/String;)V <init>): construtor de Filho, nao de Pai"},
                {"campo I z  # mapa: z", "linha 2 (campo I z): o jogo nao tem o campo b.z"},
                {"campo J x  # mapa: campoX", "linha 2 (campo J x): o tipo no jogo e I"},
                {"campo Ljava/lang/String; y  # mapa: campoY",
                        "linha 2 (campo Ljava/lang/String; y): o tipo no jogo e ?Pattern"},
                {"campo I w  # mapa: field_1_w", "linha 2 (campo I w): o tipo no jogo e ? ou [I"},
                {"campo I x  # mapa: xis", "linha 2 (campo I x): b.x e campoX no jogo, nao xis"},
                {"campo static I x", "linha 2 (campo static I x): sem o nome do jogo na nota (mapa: <nome>)"},
        };
        for (String[] c : casos) {
            List<String> linhas = new ArrayList<>();
            if (!c[0].startsWith("classe") && !c[0].startsWith("interface")) linhas.add("classe b a  # mapa: Filho");
            linhas.add(c[0]);
            assertEquals(c[0], Collections.singletonList(c[1]), ConferirMapa.conferirTabela(REF, linhas));
        }
        // The members of a class the game lacks are not reported one by one.
        assertEquals(Collections.singletonList("linha 1 (classe z): o jogo nao tem a classe z"),
                tabela("classe z  # mapa: Z", "campo I x  # mapa: campoX"));
    }

    /** A class file: name, superclass, interface flag and interfaces, then "campo"/"metodo" descriptor name. */
    private static byte[] classe(String nome, String sup, boolean interface_, String[] interfaces, String... membros) {
        ClassWriter cw = new ClassWriter(0);
        int acesso = Opcodes.ACC_PUBLIC | (interface_ ? Opcodes.ACC_INTERFACE | Opcodes.ACC_ABSTRACT : 0);
        cw.visit(Opcodes.V1_6, acesso, nome, null, sup, interfaces);
        for (String m : membros) {
            String[] p = m.split(" ");
            int a = Opcodes.ACC_PUBLIC | (p.length > 3 ? Opcodes.ACC_SYNTHETIC : 0);
            if (p[0].equals("campo")) cw.visitField(a, p[2], p[1], null, null).visitEnd();
            else cw.visitMethod(a | Opcodes.ACC_ABSTRACT, p[2], p[1], null, null).visitEnd();
        }
        cw.visitEnd();
        return cw.toByteArray();
    }

    @Test
    public void classesDoJogoDeTeste() {
        String[] nada = new String[0];
        byte[] boa = classe("b", "a", false, new String[] {"i"}, "campo I x", "campo Ljava/util/regex/Pattern; y",
                "metodo (I)V m", "metodo (Ljava/lang/String;)V <init>", "metodo ()V <init>", "metodo ()V <clinit>",
                // What javac adds.
                "campo I q sintetico", "metodo ()V q sintetico");
        assertEquals(Collections.emptyList(),
                ConferirMapa.conferirClasses(REF,
                        Arrays.asList(boa, classe("Ajudante", "b", false, nada, "campo J x"),
                                classe("c", "a", false, nada),
                                classe("i", "java/lang/Object", true, nada, "metodo (I)V m"),
                                classe("net/minecraft/client/Minecraft", "java/lang/Object", false, nada),
                                classe("org/lwjgl/Y", "java/lang/Object", false, nada, "campo I q"))));
        Object[][] casos = {
                {classe("z", "java/lang/Object", false, nada, "campo I x"), "z: o jogo nao tem a classe z"},
                {classe("b", "c", false, nada), "b: c nao e superclasse de b no jogo (b < a < java/lang/Object)"},
                {classe("b", "java/lang/Object", true, nada), "b: b e uma classe no jogo"},
                {classe("c", "b", false, new String[] {"j"}), "c: c nao tem k ()V de j (Outra)"},
                {classe("b", "a", false, nada, "campo J x"), "b: campo J x: o tipo no jogo e I"},
                {classe("b", "a", false, nada, "campo I zz"), "b: campo I zz: o jogo nao tem o campo b.zz"},
                // A test's own record belongs in a helper class, not in the client's.
                {classe("b", "a", false, nada, "campo Ljava/util/List; gravados"),
                        "b: campo Ljava/util/List; gravados: o jogo nao tem o campo b.gravados"},
                {classe("b", "a", false, nada, "metodo ()V registrar"),
                        "b: metodo ()V registrar: o jogo nao tem b.registrar()V: nenhum metodo registrar"},
                {classe("b", "a", false, nada, "metodo (J)V m"),
                        "b: metodo (J)V m: o jogo nao tem b.m(J)V: o jogo tem m (I)V metodoM"},
                {classe("b", "a", false, nada, "metodo (I)V <init>"),
                        "b: metodo (I)V <init>: o jogo nao tem o construtor b(I)V (tem [(Ljava/lang/String;)V])"},
                {classe("b$1", "java/lang/Object", false, nada), "b$1: o jogo nao tem a classe b$1"},
        };
        for (Object[] c : casos) {
            List<String> erros = ConferirMapa.conferirClasses(REF, Collections.singletonList((byte[]) c[0]));
            assertEquals((String) c[1], Collections.singletonList(c[1]), erros);
        }
    }

    @Test
    public void subclasseQueAbstraiAInterface() {
        // An abstract class implements an interface whose method only its subclass answers.
        ConferirMapa.Referencia r = new ConferirMapa.Referencia(
                Arrays.asList("CL a A", "CL b B", "CL i I", "MD i f ()Z isF", "MD b f ()Z isF"),
                Arrays.asList("SC b a"));
        assertTrue(ConferirMapa.conferirTabela(r, Arrays.asList("classe a implements i  # mapa: A")).isEmpty());
    }
}
