public class QuorvelConfigTela extends axr {
    public QuorvelConfigTela(axr anterior) {
    }
}
