import org.lwjgl.opengl.GL11;
import org.lwjgl.opengl.GL20;
import org.lwjgl.opengl.GLContext;

/** Colour and contrast pass over the drawn world, before the in-game interface. */
public final class QuorvelCor {
    /** (saturation, contrast) by intensity 1..3. */
    static final float[][] NIVEIS = {{1.12F, 1.04F}, {1.25F, 1.08F}, {1.40F, 1.12F}};
    static final String FONTE = "#version 110\n"
            + "uniform sampler2D tex;\n"
            + "uniform float sat;\n"
            + "uniform float con;\n"
            + "void main() {\n"
            + "    vec3 c = texture2D(tex, gl_TexCoord[0].st).rgb;\n"
            + "    float l = dot(c, vec3(0.299, 0.587, 0.114));\n"
            + "    c = vec3(l) + (c - vec3(l)) * sat;\n"
            + "    c = (c - 0.5) * con + 0.5;\n"
            + "    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);\n"
            + "}\n";
    static final int LOG = 1000;

    static int programa = -1, shader = -1;
    static int uTex, uSat, uCon;
    static int textura = -1, tw, th;
    static boolean falhou;

    private QuorvelCor() {
    }

    public static void aplicar() {
        if (falhou || !QuorvelConfig.ligado("cor")) return;
        net.minecraft.client.Minecraft jogo = net.minecraft.client.Minecraft.x();
        if (jogo == null || jogo.e == null) return;
        try {
            if (programa == -1 && !criar()) return;
            final int w = jogo.c, h = jogo.d;
            if (w < 16 || h < 16) return;
            final float[] nivel = NIVEIS[Math.max(0, Math.min(2, QuorvelConfig.corIntensidade - 1))];
            QuorvelVisual.emTela(1, 1, new Runnable() {
                @Override
                public void run() {
                    GL11.glDisable(QuorvelVisual.ALFA);
                    GL11.glDisable(QuorvelVisual.MISTURA);
                    if (textura == -1 || w != tw || h != th) {
                        textura = QuorvelVisual.apagar(textura);
                        textura = QuorvelVisual.novaTextura(w, h, QuorvelVisual.PERTO);
                        tw = w;
                        th = h;
                    }
                    QuorvelVisual.copiar(textura, w, h);
                    GL20.glUseProgram(programa);
                    try {
                        GL20.glUniform1i(uTex, 0);
                        GL20.glUniform1f(uSat, nivel[0]);
                        GL20.glUniform1f(uCon, nivel[1]);
                        QuorvelVisual.quadro(textura, 1, 1, 1, 1);
                    } finally {
                        GL20.glUseProgram(0);
                    }
                }
            });
        } catch (Throwable t) {
            desligar();
            System.err.println("[QuorvelCliente] cor e contraste desligados por erro: " + t);
        }
    }

    /** The fragment program; false (and the pass off) when the card cannot build it. */
    static boolean criar() {
        if (!GLContext.getCapabilities().OpenGL20) {
            falhou = true;
            System.out.println("[QuorvelCliente] cor: placa sem OpenGL 2.0");
            return false;
        }
        shader = GL20.glCreateShader(35632);
        GL20.glShaderSource(shader, FONTE);
        GL20.glCompileShader(shader);
        if (GL20.glGetShaderi(shader, 35713) == 0)
            return recusar("shader nao compilou: ", GL20.glGetShaderInfoLog(shader, LOG));
        programa = GL20.glCreateProgram();
        GL20.glAttachShader(programa, shader);
        GL20.glLinkProgram(programa);
        if (GL20.glGetProgrami(programa, 35714) == 0)
            return recusar("programa nao ligou: ", GL20.glGetProgramInfoLog(programa, LOG));
        uTex = GL20.glGetUniformLocation(programa, "tex");
        uSat = GL20.glGetUniformLocation(programa, "sat");
        uCon = GL20.glGetUniformLocation(programa, "con");
        System.out.println("[QuorvelCliente] cor e contraste prontos");
        return true;
    }

    /** The card's log (at most 1,000 characters) on standard error, and the pass off. */
    private static boolean recusar(String motivo, String log) {
        String l = log == null ? "" : log.length() > LOG ? log.substring(0, LOG) : log;
        desligar();
        System.err.println("[QuorvelCliente] cor: " + motivo + l);
        return false;
    }

    /** Off for the game run: the program, the shader and the screen copy are deleted. */
    static void desligar() {
        falhou = true;
        try {
            GL20.glUseProgram(0);
            if (programa != -1) GL20.glDeleteProgram(programa);
            if (shader != -1) GL20.glDeleteShader(shader);
            textura = QuorvelVisual.apagar(textura);
        } catch (Throwable ignorado) {
            // Already failing: the pass stays off either way.
        }
        programa = shader = -1;
        textura = -1;
    }
}
