public class apa {
}
