public class mp {
    public float A = 10.0F, B = 20.0F, C = 1.0F, D = 2.0F;
    public boolean F = true;
    public double u = 10.5, v = 64.0, w = -3.25;
    public String cv = "http://127.0.0.1/pele.png";
    public String cw = "http://127.0.0.1/capa.png";
    public double r, t;
    public int ac;

    public void ac() {
        teste.Registro.jogo("mp.ac");
    }

    public void c(float x, float y) {
        teste.Registro.jogo("mp.c " + x + " " + y);
    }

    public boolean ai() {
        return Instrumentos.entidade(this).invisivel;
    }

    public boolean ag() {
        return Instrumentos.entidade(this).agachado;
    }

    public boolean ah() {
        return Instrumentos.entidade(this).correndo;
    }

    // Bounding box and burning, for the dynamic light.
    public aqx E = new aqx();

    public boolean ae() {
        return Instrumentos.entidade(this).queimando;
    }

    public int k = 7;
}
