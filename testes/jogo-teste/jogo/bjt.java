/** A texture pack. */
public interface bjt {}
