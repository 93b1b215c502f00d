/** The giant. */
public class rz extends ng {}
