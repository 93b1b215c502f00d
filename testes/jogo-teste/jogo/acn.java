public class acn {
    public float[] i = new float[2];

    public float[] a(float angulo, float parcial) {
        i[0] = angulo;
        return i;
    }

    public float f() {
        return 128.0F;
    }
}
