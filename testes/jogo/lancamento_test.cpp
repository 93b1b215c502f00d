// The game launch: command line, file refreshes, and real launches of the stand-in game
// (with the real agent) through the watcher.
#include "jogo/lancamento.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/perfis.hpp"
#include "jogo/preferencias.hpp"
#include "testes/api/nicks.hpp"
#include "testes/espera.hpp"
#include "testes/jogo/aplicacao_de_teste.hpp"
#include "testes/jogo/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Removes the controls below 0x20, DEL and the C1 range, which UTF-8 writes as C2 followed by 80
// to 9F. C2 A0 shares that first byte but is no control, so bytes must not be judged singly. The
// NUL case gives its length because a plain literal would end at the NUL.
TEST(LimparValorStdin, TiraCaracteresDeControle) {
  struct Caso {
    std::string entrada, esperado;
  } casos[] = {
      {"abc", "abc"},
      {"a\tb\nc\rd", "abcd"},
      {std::string("a\0b", 3), "ab"},
      {"x\x7Fy", "xy"},
      {"x\xC2\x85y\xC2\x9F", "xy"},                                      // C1 controls
      {"\xC2\xA0\xC3\xA9\xE2\x80\xA8", "\xC2\xA0\xC3\xA9\xE2\x80\xA8"},  // other code points stay
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(jogo::limpar_valor_stdin(c.entrada), c.esperado) << c.entrada;
}

// The request is clamped to 1024..4096 MB and the initial heap is half of the result, rounded
// down: 3001 gives 1500, and 0 gives 1024 and 512.
TEST(MemoriaDoJogo, LimitesDe1024A4096) {
  struct Caso {
    std::uint32_t pedida, xmx, xms;
  } casos[] = {{0, 1024, 512},     {512, 1024, 512},   {1024, 1024, 512},       {3001, 3001, 1500},
               {4096, 4096, 2048}, {4097, 4096, 2048}, {0xFFFFFFFF, 4096, 2048}};
  for (const auto& c : casos) {
    auto a = jogo::argumentos_do_jogo("/r", "ana", c.pedida, 47820);
    EXPECT_EQ(a[0], "-Xmx" + std::to_string(c.xmx) + "M") << c.pedida;
    EXPECT_EQ(a[1], "-Xms" + std::to_string(c.xms) + "M") << c.pedida;
  }
}

// The first server line is replaced where it stands, later ones are removed, and a missing one is
// added at the end. nullopt means the text is already right, so nothing has to be written. A name
// counts only when =, : or blank space follows it: servidores and a bare servidor stay. Changed
// text comes out with plain line feeds.
TEST(LinhaDeServidor, TrocaAPrimeiraEApagaAsOutras) {
  const std::string ok = "servidor=jogo.quorvel.net\\:25603";
  struct Caso {
    const char* nome;
    std::string entrada;
    std::optional<std::string> esperado;
  } casos[] = {
      {"indentada e repetida", "a=1\r\n  servidor = velho:1\nb=2\nservidor:outro\nc=3\n",
       "a=1\n" + ok + "\nb=2\nc=3\n"},
      {"ja certa", "a=1\n" + ok + "\n", std::nullopt},
      {"certa mas indentada", "  " + ok + "\n", ok + "\n"},
      {"certa e repetida", ok + "\n" + ok + "\n", ok + "\n"},
      {"ausente", "a=1", "a=1\n" + ok + "\n"},
      {"vazio", "", ok + "\n"},
      {"outros nomes ficam", "servidores=x\nservidor\nservidor_antigo=y\n",
       "servidores=x\nservidor\nservidor_antigo=y\n" + ok + "\n"},
      {"separador em branco", "servidor\tx\n", ok + "\n"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(jogo::texto_com_linha_de_servidor(c.entrada, "jogo.quorvel.net:25603"), c.esperado) << c.nome;
}

TEST(AmbienteDoJogo, PreferenciaDePlacaDeVideo) {
  const char* sem[] = {"PATH=/bin", "HOME=/h", nullptr};
  const char* com[] = {"DRI_PRIME=0", nullptr};
  auto tem = [](const std::vector<std::string>& v) { return std::ranges::count(v, "DRI_PRIME=1"); };
  // 2 adds the variable while 1 and 0 do not. The size of 3 below is the two inherited entries
  // plus the new one; the closing null pointer is not counted.
  EXPECT_EQ(tem(jogo::ambiente_do_jogo(sem, 2)), 1);
  EXPECT_EQ(jogo::ambiente_do_jogo(sem, 2).size(), 3u);
  EXPECT_EQ(tem(jogo::ambiente_do_jogo(sem, 1)), 0);
  EXPECT_EQ(tem(jogo::ambiente_do_jogo(sem, 0)), 0);
  // A value the user already set wins, even when it is 0, and no second entry is added.
  EXPECT_EQ(jogo::ambiente_do_jogo(com, 3), std::vector<std::string>{"DRI_PRIME=0"});
}

TEST(Segredo, HexadecimalNovoACadaVez) {
  auto a = jogo::gerar_segredo(), b = jogo::gerar_segredo();
  // 64 hexadecimal digits stand for 32 bytes.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

// Runs launches in a temporary folder, with `fontes_` standing for the session and `app_` for the
// shell. Tests steer a launch by changing members such as `nick_` or environment variables before
// calling `iniciar`, and read what the game received from its JSON record.
class Lancamento : public testes::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    // The running flag and the launch secret belong to the process, not to the fixture, so they
    // are cleared here lest an earlier test refuse this one's launch. The environment variables
    // are set or cleared for the same reason.
    jogo::jogo_rodando = false;
    jogo::segredo_de_lancamento().definir(std::nullopt);
    registro_ = base_ / "registro.json";
    ::setenv("QUORVEL_JOGO_FALSO_REGISTRO", registro_.c_str(), 1);
    ::unsetenv("QUORVEL_JOGO_FALSO_CODIGO");
    ::unsetenv("QUORVEL_JOGO_FALSO_ESPERAR");
    ::unsetenv("QUORVEL_JOGO_FALSO_LIBERAR");
    ::setenv("JAVA_HOME", QUORVEL_JAVA_HOME, 1);
    // The callbacks read the members when called, so a test can change the nick, the ticket or its
    // error after this set-up and the next launch sees it.
    fontes_ = {
        .nick = [this] { return nick_; },
        .bilhete = [this]() -> std::expected<std::string, std::string> {
          // Counted before the outcome is chosen, so refused requests count too.
          ++pedidos_de_bilhete_;
          if (erro_do_bilhete_.empty()) return bilhete_;
          return std::unexpected(erro_do_bilhete_);
        },
        .mensagem_de_erro = [](std::string_view c) { return "mensagem de " + std::string(c); },
        .servidor_local_ligado = [this] { return servidor_local_; },
        .endereco_servidor = "jogo.teste:25603",
    };
  }
  void TearDown() override {
    // A game left running by a failed test must not outlive it.
    if (auto r = comum::ler_arquivo(registro_); r && jogo::jogo_rodando) {
      // Parsing with exceptions off turns a half-written record into a discarded value, which the
      // next line's object check rejects.
      auto j = comum::json::parse(*r, nullptr, false);
      if (j.is_object() && j["pid"].is_string()) ::kill(std::stoi(j["pid"].get<std::string>()), SIGKILL);
      // Waits for the watcher to report the end, so that its work for this game is done before the
      // folder and `app_` go away.
      app_.esperar_fim(10s);
    }
    PastaTemporaria::TearDown();
  }
  // Only the client jar is placed. The launch itself writes the agent archive, and without a
  // library list the class path uses the defaults.
  void instalar_cliente() {
    std::filesystem::create_directories(raiz_);
    fs::copy_file(QUORVEL_JOGO_FALSO_JAR, raiz_ / "cliente.jar");
  }
  jogo::ResultadoJogo iniciar(std::uint32_t memoria = 2048) {
    return jogo::iniciar_jogo(raiz_, memoria, fontes_, app_);
  }
  // Gives null when there is no record yet and a discarded value when it is incomplete; neither is
  // an object, so callers test `is_object` before reading members.
  comum::json registro() {
    auto r = comum::ler_arquivo(registro_);
    return r ? comum::json::parse(*r, nullptr, false) : comum::json();
  }
  // Waits for the stand-in to have written its record (it stays running when asked to).
  comum::json esperar_registro() {
    comum::json j;
    (void)teste::esperar_que([&] { return (j = registro()).is_object(); });
    return j;
  }

  fs::path registro_;
  // Empty means that nobody is signed in.
  std::optional<std::string> nick_ = "ana";
  // The tab is there on purpose: it must be stripped before the ticket is handed to the game.
  std::string bilhete_ = "bilhete\tda-ana";
  std::string erro_do_bilhete_;
  // When false, the launch must neither keep a secret nor pass one to the game.
  bool servidor_local_ = true;
  int pedidos_de_bilhete_ = 0;
  jogo::FontesDoLancamento fontes_;
  std::mutex trava_;  // the settings saves' lock, when a test hands it to the launch
  // Declared last and so destroyed first: its destructor runs the work still queued and joins its
  // thread while the members above are still alive.
  testes::AplicacaoDeTeste app_;
};

TEST_F(Lancamento, OsVinteEDoisArgumentosEmOrdem) {
  instalar_cliente();
  // Any content will do, because the argument list depends on the archive being there, not on what
  // it holds.
  gravar(raiz_ / "korrin-cliente.jar", "x");
  // Each entry is trimmed, including the carriage return, and blank lines are skipped. The client
  // jar goes last on the class path, after the libraries.
  gravar(raiz_ / "bibliotecas.txt", "  a.jar \r\n\n\tb.jar\n");
  const std::string r = raiz_.string();
  // clang-format off
  const std::vector<std::string> esperado = {
      "-Xmx3001M", "-Xms1500M",
      "-XX:+UnlockExperimentalVMOptions", "-XX:+UseG1GC", "-XX:G1NewSizePercent=20", "-XX:G1ReservePercent=20",
      "-XX:MaxGCPauseMillis=50", "-XX:G1HeapRegionSize=32M", "-Djava.net.preferIPv4Stack=true",
      "-Djava.library.path=" + r + "/natives", "-Dquorvel.pasta=" + r, "-Dquorvel.porta=47999",
      "-javaagent:" + r + "/korrin-cliente.jar",
      "-cp", r + "/libraries/a.jar:" + r + "/libraries/b.jar:" + r + "/cliente.jar",
      "net.minecraft.launchwrapper.Launch", "ana", "0", "--gameDir", r, "--assetsDir", r + "/resources"};
  // clang-format on
  EXPECT_EQ(jogo::argumentos_do_jogo(raiz_, "ana", 3001, 47999), esperado);

  // Without the agent archive and with only blank library lines: no -javaagent, the seven defaults.
  fs::remove(raiz_ / "korrin-cliente.jar");
  gravar(raiz_ / "bibliotecas.txt", " \n\n\t\n");
  auto a = jogo::argumentos_do_jogo(raiz_, "ana", 2048, 47820);
  // Losing -javaagent takes 22 arguments down to 21 and moves -cp to index 12. A fatal check,
  // since the lines below index into the list.
  ASSERT_EQ(a.size(), 21u);
  EXPECT_EQ(a[11], "-Dquorvel.porta=47820");
  EXPECT_EQ(a[12], "-cp");
  EXPECT_EQ(a[13], r + "/libraries/launchwrapper-1.5.jar:" + r + "/libraries/jopt-simple-4.5.jar:" + r +
                       "/libraries/asm-all-4.1.jar:" + r + "/libraries/lwjgl-2.9.4-nightly-20150209.jar:" + r +
                       "/libraries/lwjgl_util-2.9.4-nightly-20150209.jar:" + r + "/libraries/jinput-2.0.5.jar:" + r +
                       "/libraries/jutils-1.0.0.jar:" + r + "/cliente.jar");
}

TEST_F(Lancamento, EscolhaDoJava) {
  // An empty file is enough to be chosen: the choice does not check that the file can run, which
  // shows up when it is started.
  gravar(base_ / "jdk" / "bin" / "java", "");
  ::setenv("JAVA_HOME", (base_ / "jdk").c_str(), 1);
  EXPECT_EQ(jogo::escolher_java(raiz_), base_ / "jdk" / "bin" / "java");
  gravar(raiz_ / "java" / "bin" / "java", "");
  // The runtime inside the data folder wins over JAVA_HOME.
  EXPECT_EQ(jogo::escolher_java(raiz_), raiz_ / "java" / "bin" / "java");
  fs::remove_all(raiz_ / "java");
  ::setenv("JAVA_HOME", (base_ / "sem-jdk").c_str(), 1);
  // A JAVA_HOME without a java in it is skipped like an unset one, leaving the bare name to be
  // looked up on the path.
  EXPECT_EQ(jogo::escolher_java(raiz_), "java");
  ::unsetenv("JAVA_HOME");
  EXPECT_EQ(jogo::escolher_java(raiz_), "java");
}

TEST_F(Lancamento, OpcoesPendentesEntramNoOptions) {
  // viewDistance comes twice, and the later 1 must win. ao is already in options.txt and is
  // replaced in place, while viewDistance is new there and goes to the end.
  gravar(agente() / "opcoes-pendentes.txt", "viewDistance:3\nao:0\nviewDistance:1\n");
  gravar(raiz_ / "options.txt", "ao:1\nlang:\xFF\xFE\ngamma:0.2\n");
  jogo::aplicar_opcoes_pendentes(raiz_);
  // The last of equal keys wins; a line that is not UTF-8 is kept byte for byte.
  EXPECT_EQ(ler(raiz_ / "options.txt"), "ao:0\nlang:\xFF\xFE\ngamma:0.2\nviewDistance:1\n");
  EXPECT_FALSE(fs::exists(agente() / "opcoes-pendentes.txt"));

  // No options.txt yet: it is made; an empty pending file still deletes itself.
  fs::remove(raiz_ / "options.txt");
  gravar(agente() / "opcoes-pendentes.txt", "");
  jogo::aplicar_opcoes_pendentes(raiz_);
  EXPECT_EQ(ler(raiz_ / "options.txt"), "");
  EXPECT_FALSE(fs::exists(agente() / "opcoes-pendentes.txt"));

  // A pending file that is not UTF-8 is left alone.
  gravar(agente() / "opcoes-pendentes.txt", "ao:1\nlang:\xFF\n");
  jogo::aplicar_opcoes_pendentes(raiz_);
  // Nothing was applied, so the file has to stay; deleting it would lose the player's pending
  // choices.
  EXPECT_TRUE(fs::exists(agente() / "opcoes-pendentes.txt"));
}

TEST_F(Lancamento, RecusasAntesDoLancamento) {
  gravar(agente() / "opcoes-pendentes.txt", "ao:0\n");
  // Without a nick the launch stops before asking for a ticket, which the counter confirms.
  nick_.reset();
  auto r = iniciar();
  EXPECT_EQ(r.mensagem, "Entre na sua conta de novo para jogar.");
  EXPECT_EQ(pedidos_de_bilhete_, 0);

  // A refused ticket: nothing on disk changes.
  nick_ = "ana";
  // Only the outdated-launcher code sets atualizar; a lost connection gives a message and nothing
  // more.
  for (auto [codigo, atualizar] : {std::pair{"launcher_desatualizado", true}, {"sem_conexao", false}}) {
    erro_do_bilhete_ = codigo;
    r = iniciar();
    // The whole JSON is compared, which also shows that reparar is left out while it is false.
    EXPECT_EQ(comum::escrever_json(jogo::para_json(r)),
              std::string(R"({"ok":false,"mensagem":"mensagem de )") + codigo +
                  R"(","comando_seguro":"","jvm":false,"atualizar":)" + (atualizar ? "true" : "false") + "}");
  }
  // The pending options, options.txt and the agent archive are all touched only after a ticket was
  // granted.
  EXPECT_TRUE(fs::exists(agente() / "opcoes-pendentes.txt"));
  EXPECT_FALSE(fs::exists(raiz_ / "options.txt"));
  EXPECT_FALSE(fs::exists(raiz_ / "korrin-cliente.jar"));

  // No client: the refreshes ran before the check, the command line is still reported.
  erro_do_bilhete_.clear();
  r = iniciar();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensagem, "O cliente ainda não foi baixado. Feche e abra o launcher com internet.");
  // The command line is built before the client check, so it can be shown even when nothing was
  // started.
  EXPECT_TRUE(r.comando_seguro.starts_with(std::string(QUORVEL_JAVA_HOME) + "/bin/java -Xmx2048M "));
  EXPECT_TRUE(fs::exists(raiz_ / "korrin-cliente.jar"));
  EXPECT_EQ(ler(raiz_ / "options.txt"), "ao:0\n");
  EXPECT_FALSE(fs::exists(agente() / "opcoes-pendentes.txt"));
  // The running flag must be down again after a refusal, or each later launch would be told that
  // the game is already open.
  EXPECT_FALSE(jogo::jogo_rodando);
  EXPECT_TRUE(app_.dicas.empty());
  EXPECT_TRUE(r.reparar);
  EXPECT_TRUE(comum::escrever_json(jogo::para_json(r)).ends_with(R"("atualizar":false,"reparar":true})"));

  // An installed client (its class-path list is there) whose jar went away says so.
  ASSERT_TRUE(comum::gravar_arquivo(raiz_ / "bibliotecas.txt", "lwjgl.jar\n"));
  r = iniciar();
  EXPECT_EQ(r.mensagem,
            "Sumiu um arquivo do cliente instalado (cliente.jar). Clique em REPARAR para conferir o cliente de novo.");
  EXPECT_TRUE(r.reparar);
  EXPECT_FALSE(jogo::jogo_rodando);
}

// A nick outside the game's rule never reaches the command line, whichever way it comes.
TEST_F(Lancamento, NickForaDaRegraNaoLanca) {
  instalar_cliente();
  // The table is shared with the API tests; its valid nicks are skipped because they would really
  // launch the game.
  for (const auto& c : testes::casos_de_nick()) {
    SCOPED_TRACE(c.caso);
    if (c.valido) continue;
    nick_ = c.nick;
    auto r = iniciar();
    EXPECT_EQ(comum::escrever_json(jogo::para_json(r)),
              R"({"ok":false,"mensagem":"Entre na sua conta de novo para jogar.","comando_seguro":"","jvm":false,)"
              R"("atualizar":false})");
    // Calls the inner step directly, past the check in `iniciar_jogo`: it has to refuse the nick
    // by itself and report no command line.
    r = jogo::lancar_jogo(raiz_, c.nick, bilhete_, 2048, true, 47820, app_);
    EXPECT_EQ(r.mensagem, "Entre na sua conta de novo para jogar.");
    EXPECT_TRUE(r.comando_seguro.empty());
  }
  // Still zero after the whole table, so the nick is checked before the ticket is requested.
  EXPECT_EQ(pedidos_de_bilhete_, 0);
  EXPECT_FALSE(fs::exists(registro_));
  EXPECT_FALSE(jogo::jogo_rodando);
}

TEST_F(Lancamento, JavaAusenteOuQueNaoSobe) {
  instalar_cliente();
  // Not on the path either.
  ::unsetenv("JAVA_HOME");
  // The path belongs to the whole process, so it is saved and put back right after the launch,
  // before any check can end the test.
  const std::string caminho = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (base_ / "vazia").c_str(), 1);
  auto r = iniciar();
  ::setenv("PATH", caminho.c_str(), 1);
  EXPECT_EQ(r.mensagem, "Java não encontrado. Feche e abra o launcher com internet para ele baixar o Java do jogo.");
  // With neither runtime nor JAVA_HOME, the bare name is what the command line reports.
  EXPECT_TRUE(r.comando_seguro.starts_with("java -Xmx"));
  EXPECT_FALSE(jogo::jogo_rodando);

  // A runtime that is not executable.
  gravar(raiz_ / "java" / "bin" / "java", "não sou um programa");
  // Without execute permission the file is still chosen as the runtime, so the failure comes from
  // starting it and must be reported as a permission error.
  fs::permissions(raiz_ / "java" / "bin" / "java", fs::perms::owner_read | fs::perms::owner_write);
  r = iniciar();
  EXPECT_EQ(r.mensagem, "Não consegui subir a JVM: sem permissão");
  EXPECT_FALSE(r.jvm);
  EXPECT_FALSE(jogo::jogo_rodando);
  // No process came to life, so the watcher must not announce an end; that event would tell the
  // page that a game had closed.
  EXPECT_TRUE(app_.eventos.empty());
}

TEST_F(Lancamento, JogoComAgenteReceBilheteESegredoEOVigiaAvisaOFim) {
  instalar_cliente();
  // The game stays until the secret was read: the launcher forgets it when the game ends.
  const auto liberar = base_ / "liberar";
  ::setenv("QUORVEL_JOGO_FALSO_LIBERAR", liberar.c_str(), 1);
  auto r = iniciar(3001);
  auto segredo = jogo::segredo_de_lancamento().ler();
  // Released before the first fatal check, so that a failed launch check does not leave the game
  // waiting for this file.
  gravar(liberar, "");
  ASSERT_TRUE(r.ok) << r.mensagem;
  EXPECT_EQ(r.mensagem, "Cliente iniciado.");
  EXPECT_TRUE(r.jvm);
  // The ticket must not show in the command line that is reported back to the page.
  EXPECT_EQ(r.comando_seguro.find("bilhete"), std::string::npos);
  // The test did not place the agent archive, so its presence here means the launch wrote it
  // before building the arguments.
  EXPECT_NE(r.comando_seguro.find(" -javaagent:" + (raiz_ / "korrin-cliente.jar").string() + " "), std::string::npos);
  ASSERT_TRUE(segredo);
  EXPECT_EQ(segredo->size(), 64u);

  // Waiting for the event comes first because the checks below rely on the watcher having cleared
  // the flag and the secret, reset the tray text and shown the window by then.
  EXPECT_EQ(app_.esperar_fim(), "0");
  EXPECT_FALSE(jogo::jogo_rodando);
  EXPECT_FALSE(jogo::segredo_de_lancamento().ler());
  EXPECT_EQ(app_.dicas, (std::vector<std::string>{"Quorvel · jogando", "Quorvel"}));
  EXPECT_EQ(app_.janela_mostrada, 1);
  EXPECT_EQ(app_.eventos.front().first, "jogo-fechou");

  auto j = registro();
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(j["agente"].get<bool>());
  EXPECT_EQ(j["bilhete"], "bilheteda-ana");  // the tab never reaches the game
  // The game must get the very secret the launcher kept, since the two sides recognise each other
  // by it.
  EXPECT_EQ(j["segredo"], *segredo);
  EXPECT_EQ(j["pasta_de_trabalho"], raiz_.string());
  EXPECT_EQ(j["quorvel_pasta"], raiz_.string());
  // What the game's main class sees: the JVM options, the class path and the launcher class name
  // are gone.
  EXPECT_EQ(j["argumentos"],
            (comum::json{"ana", "0", "--gameDir", raiz_.string(), "--assetsDir", (raiz_ / "resources").string()}));
  // The server line was written into the restored or existing settings file only.
  EXPECT_FALSE(fs::exists(agente() / "config.properties"));
}

// JOGAR while a profile, the module settings or a preference is saved on the main thread: the
// saves take the launch's file lock, and the launch waits for the main thread to set the tray
// text, so neither may hold what the other waits for.
TEST_F(Lancamento, SalvarDuranteOLancamentoNaoTravaNinguem) {
  instalar_cliente();
  std::mutex& trava = trava_;
  // The launch now locks the same mutex that the posted save takes below, which sets up the
  // possible deadlock.
  fontes_.trava_dos_arquivos = &trava_;
  struct Caso {
    const char* comando;
    std::function<bool()> salvar;
  } casos[] = {
      {"aplicar_perfil",
       [&] {
         return jogo::aplicar_perfil(raiz_, {"Leve", {}, {{"particles", "2"}}}, jogo::jogo_rodando.load()).has_value();
       }},
      {"salvar_config_jogo",
       [&] { return jogo::salvar_config_jogo(raiz_, jogo::ConfigJogo{}, "jogo.teste:25603").has_value(); }},
      {"salvar_preferencias",
       [&] {
         return jogo::aplicar_mudanca_preferencias(raiz_, comum::json{{"memoria_mb", 3000}}).has_value();
       }},
  };
  for (auto& c : casos) {
    {
      // Under the application's lock, because its main thread appends to this list. Old events
      // must go, or `esperar_fim` would return at once with the previous case's result.
      std::lock_guard l(app_.m_);
      app_.eventos.clear();
    }
    bool salvo = false;
    // The ticket callback runs in the middle of the launch, so posting the save from here puts it
    // on the main thread before the launch sets the tray text.
    fontes_.bilhete = [&]() -> std::expected<std::string, std::string> {
      // The save reaches the lock while the launch holds it, or once the launch waits for the main thread.
      app_.executar_na_principal([&] {
        const auto prazo = std::chrono::steady_clock::now() + 30s;
        // Spins until the launch has queued work for the main thread, the lock is found taken, or
        // 30 seconds pass. A successful try_lock means the launch does not hold it yet, so it is
        // released at once and tried again.
        while (!app_.fila_pendente() && std::chrono::steady_clock::now() < prazo && trava.try_lock()) {
          trava.unlock();
          std::this_thread::yield();
        }
        // Blocks while the launch holds the lock. If the launch waited for the tray text with the
        // lock held, neither thread could go on.
        std::lock_guard l(trava);
        salvo = c.salvar();
      });
      return bilhete_;
    };
    // Runs on another thread so that a hang shows as a timeout here instead of freezing the test.
    auto lancamento = std::async(std::launch::async, [&] { return iniciar(); });
    if (lancamento.wait_for(60s) != std::future_status::ready) {
      ADD_FAILURE() << "iniciar_jogo não respondeu com " << c.comando << " na thread principal";
      // Frees the launch from its wait for the main thread; without this the `get` below could
      // block for good after a failure.
      app_.soltar_esperas();
    }
    auto r = lancamento.get();
    EXPECT_TRUE(r.ok) << c.comando << ": " << r.mensagem;
    // Work runs in order, so this empty task finishes after the save. It proves the main thread is
    // free, and only then is `salvo` read.
    EXPECT_TRUE(app_.na_principal([] {}, 60s)) << "a thread principal não voltou depois de " << c.comando;
    EXPECT_TRUE(salvo) << c.comando;
    // The game has to end before the next case, whose launch would otherwise be refused because
    // one is already open.
    EXPECT_EQ(app_.esperar_fim(), "0") << c.comando;
  }
}

TEST_F(Lancamento, CodigosDeSaida) {
  instalar_cliente();
  servidor_local_ = false;
  ::setenv("QUORVEL_JOGO_FALSO_CODIGO", "1", 1);
  ASSERT_TRUE(iniciar().ok);
  EXPECT_FALSE(jogo::segredo_de_lancamento().ler());  // no endpoint, no secret
  // The game's own exit code is passed on as text; a failing game still counts as a successful
  // launch.
  EXPECT_EQ(app_.esperar_fim(), "1");
  EXPECT_EQ(registro()["segredo"], "");
}

TEST_F(Lancamento, JogoAbertoSegueSemOutroEMortoPorSinal) {
  instalar_cliente();
  gravar(agente() / "config.properties", "a=1\n");
  // A listening socket that does not close on exec: the game must not inherit it.
  int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(escuta, 0);
  // The zeroed port lets the system pick a free one.
  sockaddr_in end{};
  end.sin_family = AF_INET;
  end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&end), sizeof end), 0);
  ASSERT_EQ(::listen(escuta, 1), 0);
  // The inode identifies the socket in the game's descriptor list. It is read now because our own
  // copy is closed once the game has started.
  struct stat st {};
  ::fstat(escuta, &st);

  ::setenv("QUORVEL_JOGO_FALSO_ESPERAR", "1", 1);
  ASSERT_TRUE(iniciar().ok);
  ::close(escuta);
  // The launch returns before the game has written its record, so the process id has to be waited
  // for.
  auto j = esperar_registro();
  ASSERT_TRUE(j.is_object());
  const int pid = std::stoi(j["pid"].get<std::string>());
  // The existing line is kept and the server line is added after it, with its colon escaped.
  EXPECT_EQ(ler(agente() / "config.properties"), "a=1\nservidor=jogo.teste\\:25603\n");

  // Its descriptors: none is our socket.
  const std::string alvo = "socket:[" + std::to_string(st.st_ino) + "]";
  int vistos = 0;
  for (auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    // A descriptor may close between listing and reading; the error code then yields an empty
    // path, which differs from the target, instead of an exception.
    EXPECT_NE(fs::read_symlink(e.path(), ec).string(), alvo);
    ++vistos;
  }
  // Guards against an empty listing, which would pass the loop without checking anything.
  EXPECT_GT(vistos, 0);
  EXPECT_EQ(::getsid(pid), pid);  // a session of its own

  // A second launch while it runs: refused after the ticket, pending options left waiting.
  gravar(agente() / "opcoes-pendentes.txt", "ao:0\n");
  // A different server is put in place so that any rewrite by the refused launch would show.
  gravar(agente() / "config.properties", "servidor=outro\n");
  auto r = iniciar();
  EXPECT_EQ(r.mensagem, "O jogo já está aberto.");
  // One ticket per launch: the check for an open game comes after the ticket but before the files
  // are refreshed.
  EXPECT_EQ(pedidos_de_bilhete_, 2);
  EXPECT_TRUE(jogo::jogo_rodando);
  EXPECT_TRUE(fs::exists(agente() / "opcoes-pendentes.txt"));
  EXPECT_EQ(ler(agente() / "config.properties"), "servidor=outro\n");

  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  // A death by signal is reported as 128 plus the signal number, as shells do: SIGKILL is 9,
  // giving 137.
  EXPECT_EQ(app_.esperar_fim(), "137");
  EXPECT_FALSE(jogo::jogo_rodando);
  // The secret lives no longer than the game it was made for, even when the game is killed.
  EXPECT_FALSE(jogo::segredo_de_lancamento().ler());
}

}  // namespace
