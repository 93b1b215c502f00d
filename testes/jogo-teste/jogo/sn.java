/** The player's abilities: flying. */
public class sn {
    public boolean b;
}
