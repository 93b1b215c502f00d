import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.util.Collections;

/**
 * Runs every hooked method of the test game once (twice where both answers matter) and prints,
 * per hook, what the agent methods and the game saw: "== n" and then one line per call.
 */
public final class JogoTeste {
    private JogoTeste() {
    }

    private static void bloco(String n) throws InterruptedException {
        // The agent's ticket thread records from its own thread: let it finish first, so every
        // line lands in the block that started it.
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals("QuorvelCliente-bilhete")) t.join(10000);
        for (String l : teste.Registro.tirar()) System.out.println(l);
        System.out.println("== " + n);
    }

    public static void main(String[] args) throws Exception {
        Minecraft mc = new Minecraft();
        mc.u.r = mc;
        teste.Registro.tirar();
        System.out.println("== inicio");

        try (ServerSocket servidor = new ServerSocket(0, 1, InetAddress.getLoopbackAddress());
                Socket a = new Socket(InetAddress.getLoopbackAddress(), servidor.getLocalPort());
                Socket b = new Socket(InetAddress.getLoopbackAddress(), servidor.getLocalPort())) {
            new ci(null, a, "teste", null);
            Rede.ligar(b);
            teste.Registro.jogo("sem atraso " + a.getTcpNoDelay() + " " + b.getTcpNoDelay());
        }
        bloco("1");
        mc.a();
        bloco("2");
        new bfy().a(new mp());
        bloco("3");
        bfv baixar = new bfv();
        Instrumentos.de(baixar).conexao = new ConexaoFalsa(false);
        baixar.run();
        Instrumentos.de(baixar).conexao = new ConexaoFalsa(true);
        baixar.run();
        bloco("4");
        new bir().c();
        bloco("5");
        new bgz().b(null, 0, 0, 0, 0, 0);
        bloco("6");
        new bhi().a(new rh(), 0, 0, 0, 3.0F, 0.25F);
        bloco("7 14");
        new bho().a(null, "Nome", 0, 0, 0, 64);
        bloco("8 27");
        new bio().g();
        bloco("9");
        teste.Registro.jogo("luz " + new aab().h(1, 2, 3, 15) + " " + new aaq().h(4, 5, 6, 14));
        bloco("10");
        acn ceu = new acn();
        ceu.a(0.5F, 0.0F);
        ceu.f();
        bloco("11");
        bgf blocos = new bgf();
        blocos.a(null, 7, 8, 9, 0, 0, 0);
        blocos.b(null, 1, 2, 3, 0, 0, 0);
        blocos.d(null, 4, 5, 6, 0, 0, 0);
        bloco("12");
        blocos.o(new apa(), 1, 2, 3);
        bloco("13");
        new bhi().a(new rh(), null, 0, 45.0F, 30.0F, 0, 0);
        bloco("15");
        bht jogador = new bht();
        jogador.a(new sq(), 0.5F);
        bloco("16");
        jogador.a(new sq());
        bloco("17");
        jogador.a(new sq(), 0, 0, 0, 0, 0);
        jogador.b(new sq());
        teste.Registro.jogo("modelo " + (jogador.i == jogador.a));
        bloco("18");
        new bfx().a(0.5F);
        bloco("19");
        new axr().b(0);
        bloco("20");
        new bho().a(new ng());
        // The giant: the agent's built-in texture from the archive instead of the game's.
        new bho().a(new rz());
        bloco("21");
        mc.u.a(0.5F, 0L);
        bloco("22");
        mc.u.d(0.5F);
        mc.u.g();
        bloco("23");
        bfj local = new bfj();
        local.g();
        local.F = false;
        local.g();
        bloco("24");
        mc.u.b(0.5F);
        bloco("25");
        mc.u.g(0.5F);
        bloco("26");
        new ayl().a(Collections.singletonList("dica"), 5, 6);
        new ayl().a(Collections.emptyList(), 5, 6);
        bloco("28");
        new avw().c();
        bloco("29");
        awh chat = new awh(mc);
        chat.a(3);
        bloco("30");
        new ayl().a(11, 12, 0.5F);
        bloco("31");
        beu particulas = new beu();
        particulas.a(new bet());
        bloco("32");
        particulas.a(null, 0.5F);
        particulas.b(null, 0.25F);
        bloco("33");
        new bdr().a(new sq(), new mp());
        bloco("34");
        new bho().a(null, 0, 0, 0, 0, 0.75F);
        bloco("35");
        aww hud = new aww();
        hud.d = mc;
        hud.a(new are(), 240, 320, new awv());
        bloco("36");
        chat.a("oi", 1, 2, true);
        bloco("37");
        new bfy().b(null, null, 0, null, 0.5F);
        bloco("38");
        hud.a(0.25F, false, 0, 0);
        bloco("39");
        new bfy().a(null, null, 0.75F);
        bloco("40");
        teste.Registro.jogo("chunks " + new bfy().a(null, false));
        bloco("41");
        new bge().b();
        bloco("42");
        axl pausa = new axl();
        pausa.A_();
        bloco("43");
        pausa.a(new awg());
        bloco("44");
        teste.Registro.jogo("pasta " + Minecraft.b());
        bloco("45");
        mc.a(new axr());
        bloco("46");
        mc.u.a(0.5F, true);
        mc.u.a(0.5F, false);
        bloco("47");
        mc.u.e(0.5F);
        bloco("48");
        new bdk().a(new dk());
        bloco("49");
    }
}
