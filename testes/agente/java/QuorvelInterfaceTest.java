import static org.junit.Assert.assertEquals;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/** The game interface tweaks on the test game's classes and the recording GL. */
public class QuorvelInterfaceTest {
    net.minecraft.client.Minecraft jogo;
    awh chat;

    @BeforeClass
    public static void pasta() throws Exception {
        BancadaInterface.iniciar("interface");
    }

    @Before
    public void limpo() {
        jogo = BancadaInterface.jogo();
        jogo.g.bS = "Joao";
        jogo.g.a.c.add(new NaLista("Bob", 20));
        chat = new awh();
        chat.a = jogo;
        QuorvelInterface.zerar();
        QuorvelChat.zerar();
        teste.Registro.tirar();
    }

    /** A message through hook 37 into the game's chat. */
    private void receber(String m, int id) {
        chat.a(QuorvelInterface.chat(chat, m, id, false), id, 0, false);
    }

    private List<String> desenhadas() {
        List<String> l = new ArrayList<String>();
        for (Object o : chat.d) l.add(o.toString().substring(0, o.toString().lastIndexOf('@')));
        return l;
    }

    private List<String> mensagens() {
        List<String> l = new ArrayList<String>();
        for (Object o : chat.mensagens()) l.add(o.toString().substring(0, o.toString().lastIndexOf('@')));
        return l;
    }

    @Test
    public void chatCompactoJuntaRepeticoesSeguidas() {
        receber("antes", 0);
        for (int i = 0; i < 3; i++) receber("Servidor reiniciando", 0);
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x3)", "antes"), desenhadas());
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x3)", "antes"), mensagens());

        // A line with an id of its own resets the count; the same text after it starts again at 1.
        receber("Servidor reiniciando", 7);
        receber("Servidor reiniciando", 0);
        receber("Servidor reiniciando", 0);
        assertEquals(Arrays.asList("Servidor reiniciando \u00a77(x2)", "Servidor reiniciando", "Servidor reiniciando \u00a77(x3)",
                "antes"), desenhadas());

        // Another message in between: no joining.
        receber("a", 0);
        receber("b", 0);
        receber("a", 0);
        assertEquals(Arrays.asList("a", "b", "a"), desenhadas().subList(0, 3));

        // A message that wraps to three lines: all three replaced, continuation lines indented.
        chat.d.clear();
        chat.mensagens().clear();
        String longa = "uma mensagem comprida que o chat quebra em varias linhas porque passa da largura de trezentos e"
                + " vinte pixels que o jogo de teste tem, e mais um pouco";
        receber(longa, 0);
        assertEquals(3, chat.d.size());
        receber(longa, 0);
        List<String> juntas = jogo.q.c(longa + " \u00a77(x2)", 320);
        assertEquals(3, juntas.size());
        assertEquals(juntas.get(0), desenhadas().get(2));
        assertEquals(" " + juntas.get(2), desenhadas().get(0));
        assertEquals(Arrays.asList(longa + " \u00a77(x2)"), mensagens());

        // A message with a sender keeps its head marker in front of the joined line.
        chat.d.clear();
        receber("<Bob> oi", 0);
        receber("<Bob> oi", 0);
        assertEquals(Arrays.asList(QuorvelChat.marca(0) + "<Bob> oi \u00a77(x2)"), desenhadas());

        // Lines gone from the chat (cleared by the game): the repeat is new, nothing removed.
        chat.d.clear();
        chat.mensagens().clear();
        receber("x", 0);
        chat.d.clear();
        receber("x", 0);
        assertEquals(Arrays.asList("x"), desenhadas());

        // Module off: every line as it came; a refresh of the chat is left alone.
        QuorvelConfig.definirModulo("chat_compacto", false);
        receber("x", 0);
        assertEquals(Arrays.asList("x", "x"), desenhadas());
        QuorvelConfig.definirModulo("chat_compacto", true);
        receber("y", 0);
        assertEquals("y", QuorvelInterface.chat(chat, "y", 0, true));
        assertEquals(null, QuorvelInterface.chat(chat, null, 0, false));
        receber("y", 0);
        assertEquals("y \u00a77(x2)", desenhadas().get(0));
    }

    @Test
    public void chatQueFalhaDevolveAMensagem() {
        receber("z", 0);
        awh quebrado = new awh() {
            @Override
            public int f() {
                throw new IllegalStateException("quebrado");
            }
        };
        quebrado.a = jogo;
        assertEquals("z", QuorvelInterface.chat(quebrado, "z", 0, false));
        // The failure forgot the last message: the next one is new.
        receber("z", 0);
        assertEquals("z", desenhadas().get(0));
    }

    @Test
    public void placarSemNumeros() {
        Pattern regra = Pattern.compile("(: )?\u00a7c-?[0-9]+$");
        String[][] casos = {
            {"Ana: \u00a7c12", "Ana"},
            {"\u00a7c12", ""},
            {"\u00a7c-3", ""},
            {"Ana: \u00a7c-", "Ana: \u00a7c-"},
            {"Ana:\u00a7c5", "Ana:"},
            {"Ana \u00a7c5", "Ana "},
            {"Ana: \u00a7a12", "Ana: \u00a7a12"},
            {"Ana: \u00a7C12", "Ana: \u00a7C12"},
            {"Ana: \u00a7c12x", "Ana: \u00a7c12x"},
            {"\u00a7c\u00a7c1", "\u00a7c"},
            {"Pontos: \u00a7c1 e \u00a7c2", "Pontos: \u00a7c1 e "},
            {"Ana: \u00a7c--1", "Ana: \u00a7c--1"},
            {"12", "12"},
            {"", ""},
            {"\u00a7", "\u00a7"},
            {"c5", "c5"},
            {": \u00a7c5", ""},
        };
        for (String[] c : casos) {
            Matcher m = regra.matcher(c[0]);
            assertEquals(c[0], m.find() ? c[0].substring(0, m.start()) : c[0], c[1]);
            assertEquals(c[0], c[1], QuorvelInterface.placar(c[0]));
        }
        assertEquals(null, QuorvelInterface.placar(null));
        QuorvelConfig.definirModulo("placar_limpo", false);
        assertEquals("Ana: \u00a7c12", QuorvelInterface.placar("Ana: \u00a7c12"));
    }
}
