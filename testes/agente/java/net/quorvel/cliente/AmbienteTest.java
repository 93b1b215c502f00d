package net.quorvel.cliente;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayInputStream;
import java.lang.instrument.Instrumentation;
import java.lang.reflect.Field;
import java.lang.reflect.Proxy;
import org.junit.Test;

// Its own JVM: ctest sets QUORVEL_BILHETE, QUORVEL_SEGREDO and quorvel_bilhete, and opens
// java.base to reflection as a Java 8 runtime would allow.
public class AmbienteTest {
    private static void iniciar() {
        System.setIn(new ByteArrayInputStream(new byte[0]));
        Instrumentation inst = (Instrumentation) Proxy.newProxyInstance(
                AmbienteTest.class.getClassLoader(), new Class<?>[] {Instrumentation.class}, (p, m, a) -> null);
        Agente.premain(null, inst);
    }

    private static Object segredo() throws Exception {
        Field f = Agente.class.getDeclaredField("segredo");
        f.setAccessible(true);
        return f.get(null);
    }

    @Test
    public void semEntradaUsaOAmbienteEApagaAsVariaveis() throws Exception {
        assertTrue(System.getenv().containsKey("QUORVEL_BILHETE"));
        iniciar();
        assertEquals("do-ambiente", Agente.pegarBilhete());
        assertEquals("segredo-do-ambiente", segredo());
        for (String nome : new String[] {"QUORVEL_BILHETE", "QUORVEL_SEGREDO", "quorvel_bilhete"}) {
            assertFalse(nome, System.getenv().containsKey(nome));
            assertNull(nome, System.getenv(nome));
        }
        assertTrue(System.getenv().containsKey("PATH"));
        // A second start finds neither variable.
        iniciar();
        assertNull(Agente.pegarBilhete());
        assertNull(segredo());
    }
}
