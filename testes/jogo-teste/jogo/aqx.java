/** A bounding box: minimum and maximum on each axis. */
public class aqx {
    public double a, b, c, d, e, f;
}
