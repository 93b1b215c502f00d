import java.util.Collection;

/** The scoreboard: an objective's scores, and no teams. */
public class arj {
    public Collection<arg> i(are objetivo) {
        return Instrumentos.pontos(objetivo);
    }

    public arf i(String nome) {
        return null;
    }
}
