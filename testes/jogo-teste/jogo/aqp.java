public class aqp {
}
