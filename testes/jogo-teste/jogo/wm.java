public class wm {
}
