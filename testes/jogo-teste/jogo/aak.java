public interface aak {
}
