import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** Writes compile-only Java sources for the classes of the member table. */
public final class GerarStubs {
    private GerarStubs() {
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("uso: GerarStubs <membros.txt> <pasta de saida>");
            System.exit(2);
        }
        List<String> linhas = Files.readAllLines(new File(args[0]).toPath(), StandardCharsets.UTF_8);
        try {
            for (Map.Entry<String, String> e : gerar(linhas).entrySet()) {
                File f = new File(args[1], e.getKey() + ".java");
                f.getParentFile().mkdirs();
                Files.write(f.toPath(), e.getValue().getBytes(StandardCharsets.UTF_8));
            }
        } catch (IllegalArgumentException e) {
            System.err.println(args[0] + ": " + e.getMessage());
            System.exit(1);
        }
    }

    /** Internal class name to Java source, in table order. */
    public static Map<String, String> gerar(List<String> linhas) {
        Map<String, StringBuilder> classes = new LinkedHashMap<>();
        StringBuilder atual = null;
        String atualNome = null;
        int n = 0;
        for (String bruta : linhas) {
            n++;
            String linha = bruta.trim();
            if (linha.isEmpty() || linha.startsWith("#")) continue;
            String[] p = linha.split("\\s+");
            boolean estatico = p.length > 1 && p[1].equals("static");
            int i = estatico ? 2 : 1;
            switch (p[0]) {
                case "classe":
                    if (p.length < 2 || p.length > 3) throw erro(n, "classe <nome> [<superclasse>]");
                    if (classes.containsKey(p[1])) throw erro(n, "classe repetida " + p[1]);
                    atual = new StringBuilder();
                    atualNome = p[1];
                    classes.put(p[1], atual);
                    atual.append(cabecalho(p[1], p.length == 3 ? p[2] : null));
                    break;
                case "campo":
                    if (atual == null || p.length != i + 2) throw erro(n, "campo [static] <descritor> <nome>");
                    int[] pos = {0};
                    String tipo = tipo(p[i], pos, n);
                    if (pos[0] != p[i].length()) throw erro(n, "descritor invalido " + p[i]);
                    atual.append("    public ").append(estatico ? "static " : "").append(tipo).append(' ')
                            .append(p[i + 1]).append(";\n");
                    break;
                case "metodo":
                    if (atual == null || p.length != i + 2) throw erro(n, "metodo [static] <descritor> <nome>");
                    atual.append(metodo(atualNome, p[i], p[i + 1], estatico, n));
                    break;
                default:
                    throw erro(n, "linha desconhecida: " + p[0]);
            }
        }
        Map<String, String> fontes = new LinkedHashMap<>();
        for (Map.Entry<String, StringBuilder> e : classes.entrySet()) fontes.put(e.getKey(), e.getValue() + "}\n");
        return fontes;
    }

    private static String cabecalho(String nome, String superclasse) {
        StringBuilder sb = new StringBuilder();
        int barra = nome.lastIndexOf('/');
        if (barra >= 0) sb.append("package ").append(nome.substring(0, barra).replace('/', '.')).append(";\n\n");
        sb.append("public class ").append(nome.substring(barra + 1));
        if (superclasse != null) sb.append(" extends ").append(superclasse.replace('/', '.'));
        sb.append(" {\n    protected ").append(nome.substring(barra + 1)).append("() {\n    }\n");
        return sb.toString();
    }

    private static String metodo(String classe, String descritor, String nome, boolean estatico,
            int n) {
        if (!descritor.startsWith("(") || descritor.indexOf(')') < 0) throw erro(n, "descritor invalido " + descritor);
        List<String> parametros = new ArrayList<>();
        int[] pos = {1};
        while (pos[0] < descritor.length() && descritor.charAt(pos[0]) != ')') parametros.add(tipo(descritor, pos, n));
        pos[0]++;
        String retorno = tipo(descritor, pos, n);
        if (pos[0] != descritor.length()) throw erro(n, "descritor invalido " + descritor);
        StringBuilder sb = new StringBuilder("    public ");
        boolean construtor = nome.equals("<init>");
        if (construtor) {
            if (estatico || !retorno.equals("void")) throw erro(n, "construtor invalido");
            sb.append(classe.substring(classe.lastIndexOf('/') + 1));
        } else {
            sb.append(estatico ? "static " : "").append(retorno).append(' ').append(nome);
        }
        sb.append('(');
        for (int k = 0; k < parametros.size(); k++) {
            if (k > 0) sb.append(", ");
            sb.append(parametros.get(k)).append(" a").append(k);
        }
        sb.append(construtor ? ") {\n    }\n" : ") {\n        throw new Error();\n    }\n");
        return sb.toString();
    }

    private static String tipo(String d, int[] pos, int n) {
        if (pos[0] >= d.length()) throw erro(n, "descritor incompleto " + d);
        char c = d.charAt(pos[0]++);
        switch (c) {
            case 'V': return "void";
            case 'Z': return "boolean";
            case 'B': return "byte";
            case 'C': return "char";
            case 'S': return "short";
            case 'I': return "int";
            case 'J': return "long";
            case 'F': return "float";
            case 'D': return "double";
            case '[': return tipo(d, pos, n) + "[]";
            case 'L': {
                int fim = d.indexOf(';', pos[0]);
                if (fim < 0) throw erro(n, "descritor incompleto " + d);
                String nome = d.substring(pos[0], fim).replace('/', '.');
                pos[0] = fim + 1;
                return nome;
            }
            default:
                throw erro(n, "descritor invalido " + d);
        }
    }

    private static IllegalArgumentException erro(int linha, String texto) {
        return new IllegalArgumentException("linha " + linha + ": " + texto);
    }
}
