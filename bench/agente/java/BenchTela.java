import net.minecraft.client.Minecraft;

/**
 * One frame of the server's screen texts and holograms with every cap full (12 toasts, 32
 * corner texts, 512 holograms of 16 lines, most far or behind the camera), next to an empty
 * frame: ns and bytes allocated per frame. Game objects from the test game, GL calls free.
 *
 *   java -cp build/bench/agente/java:build/agente/conteudo:build/testes/jogo-teste/jogo:build/testes/jogo-teste/lwjgl \
 *        BenchTela
 */
public final class BenchTela {
    private BenchTela() {
    }

    /** A font that measures and draws nothing, as cheap as the game's own is not. */
    static final class Fonte extends awv {
        @Override
        public int a(String s) {
            return s.length() * 6;
        }

        @Override
        public int a(String s, int x, int y, int cor) {
            return x;
        }

        @Override
        public int b(String s, int x, int y, int cor) {
            return x;
        }
    }

    public static void main(String[] args) {
        Minecraft mc = new Minecraft();
        mc.q = new Fonte();
        mc.e = new bds();
        bgy.a.j = 0;
        bhi itens = new bhi();
        QuorvelTela.relogio = 1_000_000;
        medir("quadro vazio", mc, itens);
        QuorvelTela.titulo("Titulo grande", "subtitulo", 10, 1_000_000, 10);
        QuorvelTela.actionBar("barra de acao", 1_000_000);
        for (int i = 0; i < 12; i++) QuorvelTela.notificacao(0, "Aviso " + i, "texto do aviso " + i, 1_000_000);
        for (int i = 0; i < 32; i++) QuorvelTela.elemento("canto" + i, i, i % 5, "Texto de canto numero " + i);
        String[] linhas = new String[16];
        for (int i = 0; i < 16; i++) linhas[i] = "Linha de holograma " + i;
        // 32 in front and near, 240 behind, 240 beyond the distance.
        for (int i = 0; i < 512; i++) {
            double z = i < 32 ? 5 + i : i < 272 ? -10 - i % 30 : 60 + i % 50;
            QuorvelHolo.definir(i, (i % 7) - 3, 64, z, linhas);
        }
        medir("caps cheios", mc, itens);
    }

    private static void medir(String nome, Minecraft mc, bhi itens) {
        for (int v = 0; v < Medir.VOLTAS; v++) {
            Medir m = new Medir();
            for (int i = Medir.quadros(v); i > 0; i--) {
                QuorvelHolo.desenhar(0.5F);
                QuorvelTela.desenhar(mc, 854, 480, itens);
            }
            m.fim(nome, v);
        }
    }
}
