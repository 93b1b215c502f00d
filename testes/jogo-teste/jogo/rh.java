public class rh extends mp {
}
