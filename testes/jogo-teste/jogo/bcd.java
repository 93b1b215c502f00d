public class bcd {
}
