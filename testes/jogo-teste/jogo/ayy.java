public class ayy extends ayl {}
