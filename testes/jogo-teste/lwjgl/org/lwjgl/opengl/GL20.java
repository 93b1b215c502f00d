package org.lwjgl.opengl;

import java.util.Set;
import java.util.TreeSet;
import teste.Registro;

/** Recording stand-in for the shader calls; a test can make compiling or linking fail. */
public final class GL20 {
    public static boolean falharCompilacao, falharLigacao, falharUso;
    static int programaAtual;
    private static int nomes = 500;
    private static final Set<Integer> VIVOS = new TreeSet<Integer>();

    private GL20() {
    }

    /** Shaders and programs made and not deleted. */
    public static Set<Integer> vivos() {
        return new TreeSet<Integer>(VIVOS);
    }

    public static int glCreateShader(int tipo) {
        Registro.gl("GL20.glCreateShader", tipo);
        VIVOS.add(++nomes);
        return nomes;
    }

    public static void glShaderSource(int shader, CharSequence fonte) {
    }

    public static void glCompileShader(int shader) {
    }

    public static int glGetShaderi(int shader, int nome) {
        return nome == 35713 && falharCompilacao ? 0 : 1;
    }

    public static String glGetShaderInfoLog(int shader, int maximo) {
        String log = "0:3(1): error: syntax error";
        return log.length() > maximo ? log.substring(0, maximo) : log;
    }

    public static int glCreateProgram() {
        Registro.gl("GL20.glCreateProgram");
        VIVOS.add(++nomes);
        return nomes;
    }

    public static void glAttachShader(int programa, int shader) {
    }

    public static void glLinkProgram(int programa) {
    }

    public static int glGetProgrami(int programa, int nome) {
        return nome == 35714 && falharLigacao ? 0 : 1;
    }

    public static String glGetProgramInfoLog(int programa, int maximo) {
        return "error: no main";
    }

    public static int glGetUniformLocation(int programa, CharSequence nome) {
        return nome.charAt(0);
    }

    public static void glUseProgram(int programa) {
        Registro.gl("GL20.glUseProgram", programa);
        if (programa != 0 && falharUso) throw new IllegalStateException("programa invalido");
        programaAtual = programa;
    }

    public static void glUniform1i(int lugar, int v) {
    }

    public static void glUniform1f(int lugar, float v) {
        Registro.gl("GL20.glUniform1f", lugar, v);
    }

    public static void glDeleteShader(int shader) {
        VIVOS.remove(shader);
    }

    public static void glDeleteProgram(int programa) {
        VIVOS.remove(programa);
    }
}
