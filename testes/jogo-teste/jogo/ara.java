public class ara {
}
