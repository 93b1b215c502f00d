/** The player's inventory: main slots and armour. */
public class so {
    public wm[] a = new wm[36];
    public wm[] b = new wm[4];
}
