package net.quorvel.cliente;

import java.io.BufferedReader;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.Charset;

/** Reads the launcher's two hand-off lines ("B=" ticket, "S=" secret) from standard input. */
public final class EntradaDoLauncher implements Runnable {
    private static final int BUFFER = 4096;

    /** 0: ticket, 1: secret; guarded by its own monitor. */
    private final String[] valores = new String[2];
    private final InputStream entrada;

    private EntradaDoLauncher(InputStream entrada) {
        this.entrada = entrada;
    }

    /** Ticket and secret read within the time limit, each null when absent. */
    public static String[] ler(InputStream entrada, long limiteMs) {
        EntradaDoLauncher leitor = new EntradaDoLauncher(entrada);
        Thread t = new Thread(leitor, "QuorvelEntradaDoLauncher");
        // A game started without the launcher may keep standard input open for ever.
        t.setDaemon(true);
        t.start();
        try {
            t.join(limiteMs);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        synchronized (leitor.valores) {
            return new String[] {leitor.valores[0], leitor.valores[1]};
        }
    }

    @Override
    public void run() {
        lerLinhas();
    }

    private void lerLinhas() {
        try {
            BufferedReader linhas =
                    new BufferedReader(new InputStreamReader(entrada, Charset.forName("US-ASCII")), BUFFER);
            for (int lidas = 0; lidas < 2; lidas++) {
                String linha = linhas.readLine();
                if (linha == null) return;
                if (linha.length() > BUFFER) continue;
                synchronized (valores) {
                    if (linha.startsWith("B=")) valores[0] = linha.substring(2);
                    else if (linha.startsWith("S=")) valores[1] = linha.substring(2);
                }
            }
        } catch (Throwable t) {
            // the fall-backs of premain apply
        }
    }
}
