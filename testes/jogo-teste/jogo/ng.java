public class ng extends mp {
}
