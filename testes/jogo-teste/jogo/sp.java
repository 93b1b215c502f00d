/** The player's abilities: flying. */
public class sp {
    public boolean b;
}
