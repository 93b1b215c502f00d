public class bds extends aab {}
