public class dk {
}
