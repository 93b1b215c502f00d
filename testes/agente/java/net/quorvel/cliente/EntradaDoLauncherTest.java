package net.quorvel.cliente;

import static org.junit.Assert.assertArrayEquals;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.PipedInputStream;
import java.io.PipedOutputStream;
import java.nio.charset.StandardCharsets;
import org.junit.Test;

public class EntradaDoLauncherTest {
    private static String repetir(char c, int n) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < n; i++) sb.append(c);
        return sb.toString();
    }

    @Test
    public void linhasFechadas() {
        String longa = "B=" + repetir('x', 4998);
        String limite = "B=" + repetir('y', 4094);
        Object[][] casos = {
                // stream, ticket, secret
                {"B=bilhete\nS=segredo\n", "bilhete", "segredo"},
                {"S=segredo\r\nB=bilhete\r\n", "bilhete", "segredo"},
                {"B=um\nS=dois\nB=tres\n", "um", "dois"},
                {"lixo\nB=bilhete\n", "bilhete", null},
                {"lixo\noutro\nB=bilhete\n", null, null},
                {"B=\nS=\n", "", ""},
                {"B= com espaco \nS=x", " com espaco ", "x"},
                {longa + "\nS=segredo\nB=bilhete\n", null, "segredo"},
                {limite + "\n", limite.substring(2), null},
                {"", null, null},
                {"b=minusculo\ns=minusculo\n", null, null},
        };
        for (Object[] c : casos) {
            String[] v = EntradaDoLauncher.ler(
                    new ByteArrayInputStream(((String) c[0]).getBytes(StandardCharsets.US_ASCII)), 3000);
            assertArrayEquals("entrada " + c[0], new String[] {(String) c[1], (String) c[2]}, v);
        }
    }

    @Test
    public void entradaAbertaSemNadaTerminaSemValores() throws IOException {
        try (PipedOutputStream escrita = new PipedOutputStream();
                PipedInputStream leitura = new PipedInputStream(escrita)) {
            assertArrayEquals(new String[] {null, null}, EntradaDoLauncher.ler(leitura, 3000));
        }
    }

    @Test
    public void entradaAbertaDepoisDeUmaLinhaGuardaOQueLeu() throws IOException {
        try (PipedOutputStream escrita = new PipedOutputStream();
                PipedInputStream leitura = new PipedInputStream(escrita)) {
            escrita.write("B=bilhete\n".getBytes(StandardCharsets.US_ASCII));
            escrita.flush();
            assertArrayEquals(new String[] {"bilhete", null}, EntradaDoLauncher.ler(leitura, 3000));
        }
    }
}
