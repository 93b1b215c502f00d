package net.quorvel.cliente;

import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.instrument.ClassFileTransformer;
import java.lang.instrument.Instrumentation;
import java.lang.reflect.Field;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.security.ProtectionDomain;
import java.util.Iterator;
import java.util.Map;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.Label;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;

/** Entry point of the in-game agent: takes what the launcher hands over and registers the transformer. */
public final class Agente {
    /** Ticket handed over at start; null once taken. */
    private static volatile String bilhete;
    /** Launch secret; null or empty when none was handed over. */
    private static volatile String segredo;

    private static final int LIMITE_ENTRADA_MS = 3000;
    private static final int LIMITE_RESPOSTA = 16384;

    private Agente() {
    }

    public static void premain(String argumentos, Instrumentation instrumentacao) {
        String[] v = EntradaDoLauncher.ler(System.in, LIMITE_ENTRADA_MS);
        // An empty ticket line means the launcher had no ticket to give.
        bilhete = vazioEhNulo(v[0] != null ? v[0] : System.getenv("QUORVEL_BILHETE"));
        segredo = v[1] != null ? v[1] : System.getenv("QUORVEL_SEGREDO");
        apagarVariavel("QUORVEL_BILHETE");
        apagarVariavel("QUORVEL_SEGREDO");
        instrumentacao.addTransformer(new Transformador());
    }

    /** The start-up ticket, handed to the first caller only. */
    public static synchronized String pegarBilhete() {
        String b = bilhete;
        bilhete = null;
        return b;
    }

    /** A fresh ticket from the launcher's local endpoint, or null. */
    public static String novoBilhete() {
        String s = segredo;
        int porta = porta();
        if (s == null || s.isEmpty() || porta <= 0 || porta > 65535) return null;
        Socket socket = new Socket();
        try {
            socket.connect(new InetSocketAddress("127.0.0.1", porta), 2000);
            socket.setSoTimeout(8000);
            OutputStream saida = socket.getOutputStream();
            saida.write(("POST /bilhete HTTP/1.0\r\nHost: 127.0.0.1\r\nX-Quorvel-Segredo: " + s
                    + "\r\nContent-Length: 0\r\n\r\n")
                                .getBytes("US-ASCII"));
            saida.flush();
            return bilheteDaResposta(new String(lerResposta(socket.getInputStream()), "UTF-8"));
        } catch (Exception e) {
            return null;
        } finally {
            try {
                socket.close();
            } catch (Exception e) {
                // nothing to do
            }
        }
    }

    // The launcher hands its endpoint's port at start; without it there is nowhere to ask.
    private static int porta() {
        return Integer.getInteger("quorvel.porta", -1);
    }

    private static byte[] lerResposta(InputStream entrada) throws java.io.IOException {
        ByteArrayOutputStream lido = new ByteArrayOutputStream();
        byte[] pedaco = new byte[2048];
        // The size is checked before reading, so a peer that keeps the connection open after
        // the limit does not hold us until the read time-out.
        while (lido.size() < LIMITE_RESPOSTA) {
            int n = entrada.read(pedaco);
            if (n <= 0) break;
            lido.write(pedaco, 0, n);
        }
        return lido.toByteArray();
    }

    static String bilheteDaResposta(String resposta) {
        if (!resposta.startsWith("HTTP/1.1 200") && !resposta.startsWith("HTTP/1.0 200")) return null;
        int i = resposta.indexOf("\"bilhete\"");
        if (i < 0) return null;
        i += 9;
        while (i < resposta.length() && (resposta.charAt(i) == ' ' || resposta.charAt(i) == ':')) i++;
        if (i >= resposta.length() || resposta.charAt(i) != '"') return null;
        int fim = resposta.indexOf('"', i + 1);
        if (fim < 0) return null;
        return vazioEhNulo(resposta.substring(i + 1, fim));
    }

    private static String vazioEhNulo(String s) {
        return s == null || s.isEmpty() ? null : s;
    }

    /** Removes a variable from the JVM's copy of the environment, so later code cannot read it. */
    static void apagarVariavel(String nome) {
        try {
            Class<?> ambiente = Class.forName("java.lang.ProcessEnvironment");
            String[] campos = {"theEnvironment", "theUnmodifiableEnvironment", "theCaseInsensitiveEnvironment"};
            for (String campo : campos) {
                Object mapa;
                try {
                    Field f = ambiente.getDeclaredField(campo);
                    f.setAccessible(true);
                    mapa = f.get(null);
                    if (mapa == null) continue;
                    if (campo.equals("theUnmodifiableEnvironment")) {
                        Field m = mapa.getClass().getDeclaredField("m");
                        m.setAccessible(true);
                        mapa = m.get(mapa);
                    }
                } catch (NoSuchFieldException e) {
                    continue;
                }
                for (Iterator<?> it = ((Map<?, ?>) mapa).keySet().iterator(); it.hasNext();) {
                    if (String.valueOf(it.next()).equalsIgnoreCase(nome)) it.remove();
                }
            }
        } catch (Throwable t) {
            // the start must go on whatever the environment does
        }
    }

    /** Rewrites the game's classes as they load (ASM 4, as the game carries it). */
    static final class Transformador implements ClassFileTransformer {
        private static final byte[] TRAFEGO = "setTrafficClass".getBytes(java.nio.charset.StandardCharsets.US_ASCII);
        private static final java.util.Set<String> CANDIDATAS = new java.util.HashSet<String>(java.util.Arrays.asList(
                "aww", "bfq", "bdk", "bfy", "bfj", "axl", "bge", "axr", "bio", "aab", "aaq", "acn", "bgf", "bhi", "bht",
                "awh", "bfx", "bdr", "bho", "ayl", "avw", "beu", "bfv", "bir", "bgz", Gancho.MINECRAFT));
        private static final String[] FORA = {"java/", "sun/", "Quorvel", "net/quorvel/", "org/", "com/"};

        @Override
        public byte[] transform(
                ClassLoader carregador, String nome, Class<?> redefinida, ProtectionDomain dominio, byte[] bytes) {
            if (nome == null) return null;
            for (String prefixo : FORA) {
                if (nome.startsWith(prefixo)) return null;
            }
            try {
                if (!CANDIDATAS.contains(nome) && !contem(bytes, TRAFEGO)) return null;
                // Through a static call, so that ASM missing from the class path shows up here
                // and not while this class is verified.
                return Gancho.reescrever(nome, bytes);
            } catch (Throwable t) {
                System.err.println("[QuorvelCliente] nao consegui preparar " + nome + ": " + t);
                return null;
            }
        }

        static boolean contem(byte[] bytes, byte[] procurado) {
            int fim = bytes.length - procurado.length;
            for (int i = 0; i <= fim; i++) {
                int j = 0;
                while (j < procurado.length && bytes[i + j] == procurado[j]) j++;
                if (j == procurado.length) return true;
            }
            return false;
        }
    }

    /**
     * Wraps every method of a class being rewritten in the hooks that concern it. Each hook is one
     * method visitor, made in hook-number order; a later one sees each instruction first.
     */
    @SuppressWarnings("deprecation")
    static final class Gancho extends ClassVisitor implements Opcodes {
        static final String MINECRAFT = "net/minecraft/client/Minecraft";
        private static final String GL11 = "org/lwjgl/opengl/GL11";
        private static final String DISPLAY = "org/lwjgl/opengl/Display";
        private static final String CONEXAO = "java/net/HttpURLConnection";
        private static final String TEXTO_TEXTO_Z = "(Ljava/lang/String;Ljava/lang/String;)Z";
        private static final String TEXTO_III = "(Ljava/lang/String;III)I";

        final String classe;
        boolean mexeu;

        Gancho(ClassVisitor proximo, String classe) {
            super(ASM4, proximo);
            this.classe = classe;
        }

        /** The rewritten class, or null when no hook changed it. */
        static byte[] reescrever(String nome, byte[] bytes) {
            ClassReader leitor = new ClassReader(bytes);
            ClassWriter escritor = new ClassWriter(leitor, ClassWriter.COMPUTE_MAXS);
            Gancho gancho = new Gancho(escritor, nome);
            leitor.accept(gancho, 0);
            return gancho.mexeu ? escritor.toByteArray() : null;
        }

        @Override
        public MethodVisitor visitMethod(int acesso, String nome, String desc, String assinatura, String[] excecoes) {
            MethodVisitor mv = super.visitMethod(acesso, nome, desc, assinatura, excecoes);
            if (mv == null) return null;
            mv = g1(mv);
            if (classe.equals(MINECRAFT)) mv = g2(mv);
            String c = classe;
            String m = nome + desc;
            if (c.equals("bfy") && m.equals("a(Lmp;)V")) mv = g3(marcar(mv));
            if (c.equals("bfv") && m.equals("run()V")) mv = g4(marcar(mv));
            if (c.equals("bir") && m.equals("c()V")) mv = g5(marcar(mv));
            if (c.equals("bgz") && m.equals("b(Lmp;DDDFF)V")) mv = g6(marcar(mv));
            if (c.equals("bhi") && m.equals("a(Lrh;DDDFF)V")) mv = g7(mv);
            if (c.equals("bho") && m.equals("a(Lng;Ljava/lang/String;DDDI)V")) mv = g8(mv);
            if (c.equals("bio") && m.equals("g()V")) return g9(marcar(mv));
            if ((c.equals("aab") || c.equals("aaq")) && m.equals("h(IIII)I")) return g10(marcar(mv));
            if (c.equals("acn") && (m.equals("a(FF)[F") || m.equals("f()F"))) return g11(marcar(mv), nome.equals("a"));
            if (c.equals("bgf") && desc.equals("(Lapa;IIIFFF)Z")
                    && (nome.equals("a") || nome.equals("b") || nome.equals("d")))
                return g12(marcar(mv));
            if (c.equals("bgf") && m.equals("o(Lapa;III)Z")) return g13(marcar(mv));
            if (c.equals("bhi") && m.equals("a(Lrh;DDDFF)V")) return g14(marcar(mv));
            if (c.equals("bhi") && m.equals("a(Lrh;Llx;IFFFF)V")) return g15(marcar(mv));
            if (c.equals("bht") && m.equals("a(Lsq;F)V")) return g16(marcar(mv));
            if (c.equals("bht") && m.equals("a(Lsq;)V")) return g17(marcar(mv));
            if (c.equals("bht") && (m.equals("a(Lsq;DDDFF)V") || m.equals("b(Lsq;)V"))) return g18(marcar(mv));
            if (c.equals("bfx") && m.equals("a(F)V")) return g19(marcar(mv));
            if (c.equals("axr") && m.equals("b(I)V")) return g20(marcar(mv));
            if (c.equals("bho") && m.equals("a(Lng;)V")) return g21(marcar(mv));
            if (c.equals("bfq") || c.equals("bfy")) mv = g22(mv, c.equals("bfq"));
            if (c.equals("bfq") && (m.equals("d(F)V") || m.equals("g()V"))) return g23(marcar(mv));
            if (c.equals("bfj") && m.equals("g()F")) return g24(marcar(mv));
            if (c.equals("bfq") && m.equals("b(F)V")) return g25(marcar(mv));
            if (c.equals("bfq") && m.equals("g(F)V")) return g26(marcar(mv));
            if (c.equals("bho") && m.equals("a(Lng;Ljava/lang/String;DDDI)V")) return g27(marcar(mv));
            if (c.equals("ayl") && m.equals("a(Ljava/util/List;II)V")) return g28(marcar(mv));
            if (c.equals("avw") && m.equals("c()V")) return g29(marcar(mv));
            if (c.equals("awh") && m.equals("a(I)V")) return g30(marcar(mv));
            if (c.equals("ayl") && m.equals("a(IIF)V")) return g31(marcar(mv));
            if (c.equals("beu") && m.equals("a(Lbet;)V")) return g32(marcar(mv));
            if (c.equals("beu") && desc.equals("(Lmp;F)V") && (nome.equals("a") || nome.equals("b"))) {
                return g33(marcar(mv));
            }
            if (c.equals("bdr") && m.equals("a(Lsq;Lmp;)V")) return g34(marcar(mv));
            if (c.equals("bho") && m.equals("a(Lng;DDDFF)V")) return g35(marcar(mv));
            if (c.equals("aww") && m.equals("a(Lare;IILawv;)V")) return g36(marcar(mv));
            if (c.equals("awh") && m.equals("a(Ljava/lang/String;IIZ)V")) return g37(marcar(mv));
            if (c.equals("bfy") && m.equals("b(Lsq;Lara;ILwm;F)V")) return g38(marcar(mv));
            if (c.equals("aww") && m.equals("a(FZII)V")) return g39(marcar(mv));
            if (c.equals("bfy") && m.equals("a(Larc;Lbgh;F)V")) return g40(marcar(mv));
            if (c.equals("bfy") && m.equals("a(Lng;Z)Z")) return g41(marcar(mv));
            if (c.equals("bge") && m.equals("b()V")) return g42(marcar(mv));
            if (c.equals("axl") && m.equals("A_()V")) return g43(marcar(mv));
            if (c.equals("axl") && m.equals("a(Lawg;)V")) return g44(marcar(mv));
            if (c.equals(MINECRAFT) && m.equals("b()Ljava/io/File;")) return g45(marcar(mv));
            if (c.equals(MINECRAFT) && m.equals("a(Laxr;)V")) return g46(marcar(mv));
            if (c.equals("bfq") && m.equals("a(FZ)F")) return g47(marcar(mv));
            if (c.equals("bfq") && m.equals("e(F)V")) return g48(marcar(mv));
            if (c.equals("bdk") && m.equals("a(Ldk;)V")) return g49(marcar(mv));
            return mv;
        }

        private MethodVisitor marcar(MethodVisitor mv) {
            mexeu = true;
            return mv;
        }

        // Loads listed as "a1 i2 f3": the kind of load (a object, i int, f float) and the local slot.
        static void carregar(MethodVisitor mv, String cargas) {
            if (cargas.isEmpty()) return;
            for (String c : cargas.split(" ")) {
                int slot = Integer.parseInt(c.substring(1));
                switch (c.charAt(0)) {
                    case 'a': mv.visitVarInsn(ALOAD, slot); break;
                    case 'i': mv.visitVarInsn(ILOAD, slot); break;
                    case 'f': mv.visitVarInsn(FLOAD, slot); break;
                    default: throw new IllegalArgumentException(c);
                }
            }
        }

        static void chamar(MethodVisitor mv, String dono, String nome, String desc) {
            mv.visitMethodInsn(INVOKESTATIC, dono, nome, desc);
        }

        /** At method entry: return at once when the agent answers true. */
        static void guarda(MethodVisitor mv, String cargas, String dono, String nome, String desc) {
            carregar(mv, cargas);
            chamar(mv, dono, nome, desc);
            Label seguir = new Label();
            mv.visitJumpInsn(IFEQ, seguir);
            mv.visitInsn(RETURN);
            mv.visitLabel(seguir);
        }

        static boolean eh(String dono, String nome, String desc, String d, String n, String ds) {
            return dono.equals(d) && nome.equals(n) && desc.equals(ds);
        }

        private MethodVisitor g1(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "java/net/Socket", "setTrafficClass", "(I)V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelRede", "trafego", "(Ljava/net/Socket;I)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g2(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKESTATIC
                            && eh(dono, nome, desc, DISPLAY, "create", "(Lorg/lwjgl/opengl/PixelFormat;)V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelVisual", "criarJanela", desc);
                    } else if (op == INVOKESTATIC && eh(dono, nome, desc, DISPLAY, "update", "()V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelDesempenho", "atualizarTela", "()V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g3(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                boolean feito;

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (!feito && op == INVOKEVIRTUAL && nome.equals("ac") && desc.equals("()V")) {
                        feito = true;
                        carregar(mv, "a1");
                        chamar(mv, "QuorvelDesempenho", "antesDeBaixar", "(Lmp;)V");
                    }
                }
            };
        }

        private MethodVisitor g4(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, CONEXAO, "connect", "()V")) {
                        chamar(mv, "QuorvelDesempenho", "conectar", "(Ljava/net/HttpURLConnection;)V");
                    } else if (op == INVOKEVIRTUAL && eh(dono, nome, desc, CONEXAO, "getResponseCode", "()I")) {
                        chamar(mv, "QuorvelDesempenho", "codigo", "(Ljava/net/HttpURLConnection;)I");
                    } else if (op == INVOKEVIRTUAL && nome.equals("printStackTrace") && desc.equals("()V")) {
                        carregar(mv, "a0");
                        mv.visitFieldInsn(GETFIELD, "bfv", "a", "Ljava/lang/String;");
                        chamar(mv, "QuorvelDesempenho", "falhou", "(Ljava/lang/Throwable;Ljava/lang/String;)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g5(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "bil", "l", "()V")) {
                        chamar(mv, "QuorvelDesempenho", "animar", "(Lbil;)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g6(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitFieldInsn(int op, String dono, String nome, String desc) {
                    super.visitFieldInsn(op, dono, nome, desc);
                    if (op == GETFIELD && eh(dono, nome, desc, "avy", "j", "Z")) {
                        chamar(mv, "QuorvelDesempenho", "sombras", "(Z)Z");
                    }
                }
            };
        }

        private MethodVisitor g7(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitVarInsn(int op, int slot) {
                    if (op == ISTORE && slot == 13) chamar(mv, "QuorvelDesempenho", "copias", "(I)I");
                    super.visitVarInsn(op, slot);
                }
            };
        }

        private MethodVisitor g8(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "i9");
                    chamar(mv, "QuorvelDesempenho", "distNome", "(I)I");
                    mv.visitVarInsn(ISTORE, 9);
                }
            };
        }

        private MethodVisitor g9(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKESTATIC && dono.equals(GL11) && nome.equals("glTexImage2D")) {
                        carregar(mv, "a0");
                        chamar(mv, "QuorvelVisual", "antesUpload", "(Lbio;)V");
                    }
                    super.visitMethodInsn(op, dono, nome, desc);
                }
            };
        }

        private MethodVisitor g10(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == IRETURN) {
                        carregar(mv, "i1 i2 i3");
                        chamar(mv, "QuorvelMundo", "luz", "(IIII)I");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g11(MethodVisitor mv, final boolean sol) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (sol && op == ARETURN) chamar(mv, "QuorvelMundo", "porDoSol", "([F)[F");
                    if (!sol && op == FRETURN) chamar(mv, "QuorvelMundo", "alturaNuvens", "(F)F");
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g12(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                int lado = 1;

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (lado < 5 && op == INVOKESTATIC && eh(dono, nome, desc, "amp", "p", "()Llx;")) {
                        lado++;
                        carregar(mv, "a0");
                        mv.visitFieldInsn(GETFIELD, "bgf", "a", "Laak;");
                        carregar(mv, "i2 i3 i4");
                        mv.visitInsn(ICONST_0 + lado);
                        chamar(mv, "QuorvelMundo", "overlayGrama", "(Laak;IIII)Llx;");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g13(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a1");
                    chamar(mv, "QuorvelMundo", "liquido", "(Lapa;)V");
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "bgd", "a", "(FFF)V")) {
                        chamar(mv, "QuorvelMundo", "corLiquido", "(Lbgd;FFF)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g14(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a1");
                    chamar(mv, "QuorvelItens", "inicio", "(Lrh;)V");
                }

                @Override
                public void visitVarInsn(int op, int slot) {
                    if (op == FSTORE && slot == 11) chamar(mv, "QuorvelItens", "bob", "(F)F");
                    if (op == FSTORE && slot == 12) chamar(mv, "QuorvelItens", "giro", "(F)F");
                    super.visitVarInsn(op, slot);
                }
            };
        }

        private MethodVisitor g15(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                int rotacoes;

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKESTATIC && dono.equals(GL11) && nome.equals("glRotatef") && ++rotacoes == 2) {
                        chamar(mv, "QuorvelItens", "girar2D", "(FFFF)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g16(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                boolean capa;

                @Override
                public void visitFieldInsn(int op, String dono, String nome, String desc) {
                    capa = op == GETFIELD && dono.equals("sq") && nome.equals("cw");
                    super.visitFieldInsn(op, dono, nome, desc);
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "bbz", "c", "(F)V")) {
                        carregar(mv, "a1 f2");
                        chamar(mv, "QuorvelCapas", "desenharCapa", "(Lbbz;FLsq;F)V");
                        return;
                    }
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (capa && op == INVOKEVIRTUAL && nome.equals("a") && desc.equals(TEXTO_TEXTO_Z)) {
                        capa = false;
                        carregar(mv, "a1");
                        chamar(mv, "QuorvelCapas", "capa", "(ZLsq;)Z");
                    }
                }

                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) {
                        carregar(mv, "a1 f2");
                        chamar(mv, "QuorvelCapas", "asas", "(Lsq;F)V");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g17(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (op == INVOKEVIRTUAL && nome.equals("a") && desc.equals(TEXTO_TEXTO_Z)) {
                        carregar(mv, "a1");
                        chamar(mv, "QuorvelSkins", "textura", "(ZLsq;)Z");
                    }
                }
            };
        }

        private MethodVisitor g18(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a0 a1 a0");
                    mv.visitFieldInsn(GETFIELD, "bht", "a", "Lbbz;");
                    chamar(mv, "QuorvelSkins", "modelo", "(Lsq;Lbbz;)Lbbz;");
                    mv.visitFieldInsn(PUTFIELD, "bht", "a", "Lbbz;");
                    carregar(mv, "a0 a0");
                    mv.visitFieldInsn(GETFIELD, "bht", "a", "Lbbz;");
                    mv.visitFieldInsn(PUTFIELD, "bho", "i", "Lbcd;");
                }
            };
        }

        private MethodVisitor g19(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (op == INVOKEVIRTUAL
                            && eh(dono, nome, desc, "bge", "a", "(Ljava/lang/String;Ljava/lang/String;)I")) {
                        chamar(mv, "QuorvelSkins", "texturaMao", "(I)I");
                    }
                }
            };
        }

        private MethodVisitor g20(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "a0", "QuorvelVisual", "fundoMenu", "(Laxr;)Z");
                }
            };
        }

        private MethodVisitor g21(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "a1", "QuorvelMobs", "textura", "(Lng;)Z");
                }
            };
        }

        private MethodVisitor g22(MethodVisitor mv, final boolean ehRenderer) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKESTATIC && eh(dono, nome, desc, GL11, "glEnable", "(I)V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelVisual", "glEnable", "(I)V");
                    } else if (!ehRenderer && op == INVOKEVIRTUAL && eh(dono, nome, desc, "bgy", "a", "(Lmp;F)V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelVisual", "renderEntidade", "(Lbgy;Lmp;F)V");
                    } else if (!ehRenderer && op == INVOKEVIRTUAL && eh(dono, nome, desc, "bjd", "a", "(Laqp;F)V")) {
                        mexeu = true;
                        chamar(mv, "QuorvelVisual", "renderBlocoEspecial", "(Lbjd;Laqp;F)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }

                @Override
                public void visitFieldInsn(int op, String dono, String nome, String desc) {
                    super.visitFieldInsn(op, dono, nome, desc);
                    if (ehRenderer && op == GETFIELD && eh(dono, nome, desc, "avy", "ak", "F")) {
                        mexeu = true;
                        chamar(mv, "QuorvelVisual", "gama", "(F)F");
                    }
                }
            };
        }

        private MethodVisitor g23(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "", "QuorvelVisual", "semChuva", "()Z");
                }
            };
        }

        private MethodVisitor g24(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == FRETURN) chamar(mv, "QuorvelVisual", "fovJogador", "(F)F");
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g25(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "bdv", "c", "(FF)V")) {
                        chamar(mv, "QuorvelFreelook", "girar", "(Lbdv;FF)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g26(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitFieldInsn(int op, String dono, String nome, String desc) {
                    super.visitFieldInsn(op, dono, nome, desc);
                    if (op != GETFIELD || !dono.equals("ng") || !desc.equals("F")) return;
                    if (nome.equals("A") || nome.equals("C")) chamar(mv, "QuorvelFreelook", "giro", "(F)F");
                    if (nome.equals("B") || nome.equals("D")) chamar(mv, "QuorvelFreelook", "inclinacao", "(F)F");
                }
            };
        }

        private MethodVisitor g27(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "bgd", "a", "(FFFF)V")) {
                        chamar(mv, "QuorvelInterface", "fundoNome", "(Lbgd;FFFF)V");
                    } else if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "awv", "b", TEXTO_III)) {
                        chamar(mv, "QuorvelInterface", "textoNome", "(Lawv;Ljava/lang/String;III)I");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g28(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a1 a0 i2 i3");
                    chamar(mv, "QuorvelDicas", "inicio", "(Ljava/util/List;Layl;II)V");
                }

                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) chamar(mv, "QuorvelDicas", "fim", "()V");
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g29(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) {
                        carregar(mv, "a0");
                        chamar(mv, "QuorvelMouse", "ler", "(Lavw;)V");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g30(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a0");
                    chamar(mv, "QuorvelHud", "chatInicio", "(Lawh;)V");
                }

                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) chamar(mv, "QuorvelHud", "chatFim", "()V");
                    super.visitInsn(op);
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && eh(dono, nome, desc, "awv", "a", TEXTO_III)) {
                        chamar(mv, "QuorvelChat", "linha", "(Lawv;Ljava/lang/String;III)I");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g31(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a0 i1 i2");
                    chamar(mv, "QuorvelInventario", "tique", "(Layl;II)V");
                }
            };
        }

        private MethodVisitor g32(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "", "QuorvelParticulas", "recusar", "()Z");
                }
            };
        }

        private MethodVisitor g33(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKEVIRTUAL && nome.equals("a") && desc.equals("(Lbgd;FFFFFF)V")) {
                        chamar(mv, "QuorvelParticulas", "desenhar", "(Lbet;Lbgd;FFFFFF)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g34(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a1 a2");
                    chamar(mv, "QuorvelPvp", "ataque", "(Lsq;Lmp;)V");
                }
            };
        }

        private MethodVisitor g35(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                // Armed by the constant 0.4 as the last constant before the call.
                boolean dano;

                @Override
                public void visitLdcInsn(Object valor) {
                    dano = valor instanceof Float && (Float) valor == 0.4f;
                    super.visitLdcInsn(valor);
                }

                @Override
                public void visitInsn(int op) {
                    if (op >= ACONST_NULL && op <= DCONST_1) dano = false;
                    super.visitInsn(op);
                }

                @Override
                public void visitIntInsn(int op, int valor) {
                    if (op == BIPUSH || op == SIPUSH) dano = false;
                    super.visitIntInsn(op, valor);
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    boolean trocar = dano && op == INVOKESTATIC && eh(dono, nome, desc, GL11, "glColor4f", "(FFFF)V");
                    dano = false;
                    if (trocar) {
                        chamar(mv, "QuorvelPvp", "corDano", "(FFFF)V");
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g36(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "a1 i2 i3 a4", "QuorvelHud", "placarInicio", "(Lare;IILawv;)Z");
                }

                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) chamar(mv, "QuorvelHud", "placarFim", "()V");
                    super.visitInsn(op);
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (op == INVOKEVIRTUAL
                            && eh(dono, nome, desc, "java/lang/StringBuilder", "toString", "()Ljava/lang/String;")) {
                        chamar(mv, "QuorvelInterface", "placar", "(Ljava/lang/String;)Ljava/lang/String;");
                    }
                }
            };
        }

        private MethodVisitor g37(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a0 a1 i2 i4");
                    chamar(mv, "QuorvelInterface", "chat", "(Lawh;Ljava/lang/String;IZ)Ljava/lang/String;");
                    mv.visitVarInsn(ASTORE, 1);
                }
            };
        }

        private MethodVisitor g38(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (op == INVOKESTATIC && eh(dono, nome, desc, GL11, "glColor4f", "(FFFF)V")) {
                        chamar(mv, "QuorvelInterface", "corContorno", desc);
                    } else if (op == INVOKESTATIC && eh(dono, nome, desc, GL11, "glLineWidth", "(F)V")) {
                        chamar(mv, "QuorvelInterface", "larguraContorno", desc);
                    } else {
                        super.visitMethodInsn(op, dono, nome, desc);
                    }
                }
            };
        }

        private MethodVisitor g39(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                boolean icones;
                boolean mira;
                boolean vinheta;

                @Override
                public void visitCode() {
                    super.visitCode();
                    chamar(mv, "QuorvelCor", "aplicar", "()V");
                }

                @Override
                public void visitLdcInsn(Object valor) {
                    if ("/gui/icons.png".equals(valor)) icones = true;
                    super.visitLdcInsn(valor);
                }

                @Override
                public void visitMethodInsn(int op, String dono, String nome, String desc) {
                    if (icones && !mira && op == INVOKEVIRTUAL && nome.equals("b") && desc.equals("(IIIIII)V")) {
                        mira = true;
                        chamar(mv, "QuorvelInterface", "mira", "(Lawx;IIIIII)V");
                        return;
                    }
                    super.visitMethodInsn(op, dono, nome, desc);
                    if (!vinheta && op == INVOKEVIRTUAL && eh(dono, nome, desc, "bfq", "c", "()V")) {
                        vinheta = true;
                        carregar(mv, "a0");
                        mv.visitFieldInsn(GETFIELD, "aww", "d", "Lnet/minecraft/client/Minecraft;");
                        carregar(mv, "i6 i7");
                        chamar(mv, "QuorvelInterface", "vinheta", "(Lnet/minecraft/client/Minecraft;II)V");
                    }
                }

                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) {
                        carregar(mv, "a0");
                        mv.visitFieldInsn(GETFIELD, "aww", "d", "Lnet/minecraft/client/Minecraft;");
                        carregar(mv, "f1");
                        chamar(mv, "QuorvelHud", "desenhar", "(Lnet/minecraft/client/Minecraft;F)V");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g40(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) {
                        carregar(mv, "f3");
                        chamar(mv, "QuorvelHolo", "desenhar", "(F)V");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g41(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                boolean trocou;

                @Override
                public void visitInsn(int op) {
                    if (!trocou && op == ICONST_2) {
                        trocou = true;
                        chamar(mv, "QuorvelVisual", "chunksPorQuadro", "()I");
                    } else {
                        super.visitInsn(op);
                    }
                }
            };
        }

        private MethodVisitor g42(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "", "QuorvelVisual", "semAnimacoes", "()Z");
                }
            };
        }

        private MethodVisitor g43(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == RETURN) {
                        carregar(mv, "a0");
                        chamar(mv, "QuorvelMenu", "pausa", "(Laxl;)V");
                    }
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g44(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "a0 a1", "QuorvelMenu", "pausaClique", "(Laxl;Lawg;)Z");
                }
            };
        }

        private MethodVisitor g45(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    mv.visitFieldInsn(GETSTATIC, MINECRAFT, "an", "Ljava/io/File;");
                    Label pronta = new Label();
                    mv.visitJumpInsn(IFNONNULL, pronta);
                    chamar(mv, "QuorvelPasta", "jogo", "()Ljava/io/File;");
                    mv.visitFieldInsn(PUTSTATIC, MINECRAFT, "an", "Ljava/io/File;");
                    mv.visitLabel(pronta);
                }
            };
        }

        private MethodVisitor g46(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    carregar(mv, "a1");
                    chamar(mv, "QuorvelMenu", "trocar", "(Laxr;)Laxr;");
                    mv.visitVarInsn(ASTORE, 1);
                }
            };
        }

        private MethodVisitor g47(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitInsn(int op) {
                    if (op == FRETURN) chamar(mv, "QuorvelVisual", "fov", "(F)F");
                    super.visitInsn(op);
                }
            };
        }

        private MethodVisitor g48(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "", "QuorvelConfig", "semTremor", "()Z");
                }
            };
        }

        private MethodVisitor g49(MethodVisitor mv) {
            return new MethodVisitor(ASM4, mv) {
                @Override
                public void visitCode() {
                    super.visitCode();
                    guarda(mv, "a1", "QuorvelCanal", "receber", "(Ldk;)Z");
                }
            };
        }
    }
}
