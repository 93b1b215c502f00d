public class ara {
    public arc f;
    public mp g;
}
