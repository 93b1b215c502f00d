import java.io.File;

/** The game folder the launcher chose. */
public final class QuorvelPasta {
    private QuorvelPasta() {
    }

    /** The game folder as an absolute path, created when missing; null when unknown or unusable. */
    public static File jogo() {
        try {
            String nome = System.getProperty("quorvel.pasta");
            if (nome == null || nome.trim().isEmpty()) nome = daLinhaDeComando(System.getProperty("sun.java.command"));
            if (nome == null || nome.trim().isEmpty()) return null;
            File pasta = new File(nome.trim()).getAbsoluteFile();
            if (!pasta.isDirectory() && !pasta.mkdirs()) return null;
            return pasta;
        } catch (Throwable t) {
            return null;
        }
    }

    // The JVM joins the arguments with blanks, so a folder holding one is cut there.
    private static String daLinhaDeComando(String comando) {
        if (comando == null) return null;
        String[] partes = comando.split(" ", -1);
        for (int i = 0; i + 1 < partes.length; i++) {
            if (partes[i].equals("--gameDir")) return partes[i + 1];
        }
        return null;
    }
}
