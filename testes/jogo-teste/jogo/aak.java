public interface aak {
    int a(int x, int y, int z);
}
