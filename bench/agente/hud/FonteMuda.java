/** A font that draws nothing and keeps nothing: the test game's own font records every text. */
public class FonteMuda extends awv {
    @Override
    public int a(String s) {
        return 6 * s.length();
    }

    @Override
    public int a(String s, int x, int y, int cor) {
        return x + a(s);
    }

    @Override
    public int b(String s, int x, int y, int cor) {
        return x + a(s);
    }
}
