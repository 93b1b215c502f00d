public class ei {}
