public interface bgh {
}
