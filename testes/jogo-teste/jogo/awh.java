public class awh extends awx {
    // Private in the game, as the drawn-line list: the agent must not read them directly.
    private Minecraft a;
    private final java.util.List<Object> d = new java.util.ArrayList<Object>();

    public awh() {
    }

    public awh(Minecraft jogo) {
        a = jogo;
    }

    public boolean e() {
        return Instrumentos.de(this).aberto;
    }

    public int f() {
        return 320;
    }

    public float h() {
        return 1.0F;
    }

    public int i() {
        return Instrumentos.de(this).aberto ? 20 : 10;
    }

    public void a(int quadro) {
        a.q.a("linha", 2, 8, 16777215);
    }

    /**
     * As the game adds a message: its wrapped lines first in the drawn list (continuation lines
     * indented), the whole text trimmed first in the message list.
     */
    public void a(String texto, int id, int quadro, boolean atualizar) {
        teste.Registro.jogo("awh.mensagem " + texto);
        boolean primeira = true;
        for (String s : a == null ? java.util.Collections.singletonList(texto) : a.q.c(texto, (int) (f() / h()))) {
            d.add(0, new LinhaChat(quadro, primeira ? s : " " + s, id));
            primeira = false;
        }
        while (d.size() > 100) d.remove(d.size() - 1);
        if (!atualizar) {
            c.add(0, new LinhaChat(quadro, texto.trim(), id));
            while (c.size() > 100) c.remove(c.size() - 1);
        }
    }

    // Private in the game: the agent reaches it by reflection.
    private final java.util.List<Object> c = new java.util.ArrayList<Object>();
}
