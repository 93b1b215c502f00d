public class arc {
}
