public interface lx {
}
