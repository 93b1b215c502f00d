public class awg {
}
