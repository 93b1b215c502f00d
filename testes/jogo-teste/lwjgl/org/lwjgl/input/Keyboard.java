package org.lwjgl.input;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/** Stand-in with LWJGL 2's key names and codes; tests press keys through segurar. */
public final class Keyboard {
    public static final int KEY_NONE = 0;
    private static final String[] NOMES = new String[256];
    private static final Map<String, Integer> CODIGOS = new HashMap<String, Integer>();
    private static final Set<Integer> SEGURADAS = new HashSet<Integer>();

    static {
        String[] fileira = {"ESCAPE", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "MINUS", "EQUALS", "BACK",
            "TAB", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "LBRACKET", "RBRACKET", "RETURN", "LCONTROL",
            "A", "S", "D", "F", "G", "H", "J", "K", "L", "SEMICOLON", "APOSTROPHE", "GRAVE", "LSHIFT", "BACKSLASH",
            "Z", "X", "C", "V", "B", "N", "M", "COMMA", "PERIOD", "SLASH", "RSHIFT", "MULTIPLY", "LMENU", "SPACE",
            "CAPITAL", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "NUMLOCK", "SCROLL", "NUMPAD7",
            "NUMPAD8", "NUMPAD9", "SUBTRACT", "NUMPAD4", "NUMPAD5", "NUMPAD6", "ADD", "NUMPAD1", "NUMPAD2", "NUMPAD3",
            "NUMPAD0", "DECIMAL"};
        for (int i = 0; i < fileira.length; i++) nome(i + 1, fileira[i]);
        nome(87, "F11");
        nome(88, "F12");
        nome(157, "RCONTROL");
        nome(184, "RMENU");
        nome(199, "HOME");
        nome(200, "UP");
        nome(203, "LEFT");
        nome(205, "RIGHT");
        nome(208, "DOWN");
        nome(211, "DELETE");
    }

    private Keyboard() {
    }

    private static void nome(int codigo, String nome) {
        NOMES[codigo] = nome;
        CODIGOS.put(nome, codigo);
    }

    public static int getKeyIndex(String nome) {
        Integer c = CODIGOS.get(nome);
        return c == null ? KEY_NONE : c;
    }

    public static String getKeyName(int codigo) {
        return codigo >= 0 && codigo < NOMES.length ? NOMES[codigo] : null;
    }

    public static boolean isKeyDown(int codigo) {
        return SEGURADAS.contains(codigo);
    }

    private static boolean repeticao;

    public static void enableRepeatEvents(boolean sim) {
        repeticao = sim;
    }

    public static boolean areRepeatEventsEnabled() {
        return repeticao;
    }

    public static void segurar(int codigo, boolean sim) {
        if (sim) SEGURADAS.add(codigo);
        else SEGURADAS.remove(codigo);
    }
}
