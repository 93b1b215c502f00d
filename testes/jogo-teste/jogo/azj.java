public class azj extends ayl {}
