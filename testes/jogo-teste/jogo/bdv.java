public class bdv extends bfj {
}
