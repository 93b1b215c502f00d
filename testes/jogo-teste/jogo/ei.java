public class ei {
}
