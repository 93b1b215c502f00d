/** The packet handler base (none of it is used here). */
public abstract class ej {}
