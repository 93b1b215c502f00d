/** The game's log (none of it is used here). */
public interface ku {}
