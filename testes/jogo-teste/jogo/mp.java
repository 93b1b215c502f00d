public class mp {
    public float A = 10.0F, B = 20.0F, C = 1.0F, D = 2.0F;
    public boolean F = true;
    public double u = 10.5, v = 64.0, w = -3.25;
    public String cv = "http://127.0.0.1/pele.png";
    public String cw = "http://127.0.0.1/capa.png";
    public double r, t;
    public int ac;
    public boolean invisivel, agachado, correndo;

    public void ac() {
        teste.Registro.jogo("mp.ac");
    }

    public void c(float x, float y) {
        teste.Registro.jogo("mp.c " + x + " " + y);
    }

    public boolean ai() {
        return invisivel;
    }

    public boolean ag() {
        return agachado;
    }

    public boolean ah() {
        return correndo;
    }

    // Bounding box and burning, for the dynamic light.
    public aqx E = new aqx();
    public boolean queimando;

    public boolean ae() {
        return queimando;
    }

    public int k = 7;
}
