public class sq extends ng {
}
