public class are {
}
