// The setup step, window and tray handlers over a recording shell.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/janela_bandeja.hpp"
#include "comum/arquivos.hpp"
#include "testes/espera.hpp"

namespace {

// Window fake: methods that change the window append a short name to `ops` and report success, so
// one comparison of the list checks which calls came, in what order, and that no other came.
// Arguments are dropped, so a test sees that a limit or size was set but not its value. Queries
// record nothing.
struct JanelaGravada final : casca::Janela {
  std::vector<std::string> ops;
  // Starts shown, so the first "alternar" of a test hides the window. Only mostrar and esconder
  // change it after that, besides a test itself.
  bool visivel_ = true;
  // The empty braces are a successful Resultado<void>. The list has no lock, so window operations
  // must all run on the test's thread.
  casca::Resultado<void> anota(const char* op) {
    ops.push_back(op);
    return {};
  }
  casca::Resultado<double> fator_de_escala() override { return 1.0; }
  // Physical pixels; with the scale factor of 1.0 above, the logical size has the same numbers.
  casca::Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() override {
    return std::pair<std::uint32_t, std::uint32_t>{300, 340};
  }
  casca::Resultado<void> definir_tamanho_minimo(std::optional<casca::Tamanho>) override { return anota("min"); }
  casca::Resultado<void> definir_tamanho_maximo(std::optional<casca::Tamanho>) override { return anota("max"); }
  casca::Resultado<void> definir_redimensionavel(bool) override { return anota("redim"); }
  casca::Resultado<void> definir_tamanho(casca::Tamanho) override { return anota("tamanho"); }
  casca::Resultado<void> centralizar() override { return anota("centralizar"); }
  casca::Resultado<void> minimizar() override { return anota("minimizar"); }
  casca::Resultado<void> desminimizar() override { return anota("desminimizar"); }
  casca::Resultado<bool> maximizada() override { return false; }
  casca::Resultado<void> maximizar() override { return anota("maximizar"); }
  casca::Resultado<void> desmaximizar() override { return anota("desmaximizar"); }
  casca::Resultado<bool> visivel() override { return visivel_; }
  casca::Resultado<void> mostrar() override {
    visivel_ = true;
    return anota("mostrar");
  }
  casca::Resultado<void> esconder() override {
    visivel_ = false;
    return anota("esconder");
  }
  casca::Resultado<void> focar() override { return anota("focar"); }
};

// Shell fake that keeps trays in a map, remembers the exit code and queues the tasks meant for the
// main thread. Nothing runs that queue by itself: a test that involves another thread has to call
// rodar_postados_ate.
struct CascaGravada final : casca::Casca {
  casca::Contexto ctx;
  JanelaGravada principal;
  bool com_janela = true;
  bool bandeja_falha = false;
  // Tray id to its tooltip and its menu items.
  std::map<std::string, std::pair<std::string, std::vector<casca::ItemDeMenu>>> bandejas;
  // Guards `postados` only. The trays, the window and `saida` have no lock and belong to the main
  // thread.
  std::mutex m;
  std::condition_variable postou;
  std::vector<std::function<void()>> postados;
  std::optional<int> saida;
  // Taken when the object is built. The fixture holds the shell as a member, so the thread that
  // runs the test counts as the main one.
  std::thread::id thread_principal = std::this_thread::get_id();

  CascaGravada() { ctx.nome_produto = "Quorvel"; }
  int executar() override { return 0; }
  bool sair(int codigo) override {
    // Written to stderr as well as kept in `saida`, because a death test runs in a child process
    // whose memory the parent cannot read; only its exit code and stderr come back.
    std::fprintf(stderr, "[sair %d]", codigo);
    saida = codigo;
    return true;
  }
  const casca::Contexto& contexto() const override { return ctx; }
  // A null pointer for every label but "principal", and for that one too once a test clears
  // `com_janela`.
  casca::Janela* janela(const std::string& r) override { return r == "principal" && com_janela ? &principal : nullptr; }
  bool emitir(const std::string&, const std::string&) override { return true; }
  casca::Resultado<void> criar_bandeja(const std::string& id, const std::string& dica,
                                       const std::vector<casca::ItemDeMenu>& itens) override {
    // Fails before anything is stored, so a failed creation leaves no tray behind.
    if (bandeja_falha) return std::unexpected(std::string("sem bandeja"));
    bandejas[id] = {dica, itens};
    return {};
  }
  bool definir_dica_bandeja(const std::string& id, const std::string& dica) override {
    // A tooltip changed from another thread fails the test even when the text is right.
    EXPECT_TRUE(na_principal());
    if (!bandejas.contains(id)) return false;
    bandejas[id].first = dica;
    return true;
  }
  bool remover_bandeja(const std::string& id) override {
    std::fprintf(stderr, "[remover %s]", id.c_str());
    return bandejas.erase(id) > 0;
  }
  bool tem_bandeja(const std::string& id) const override { return bandejas.contains(id); }
  bool executar_na_principal(std::function<void()> fn) override {
    std::lock_guard l(m);
    postados.push_back(std::move(fn));
    postou.notify_all();
    return true;
  }
  // Posts and waits, as the real shell does; the promise outlives a wait that gave up.
  void executar_na_principal_e_esperar(std::function<void()> fn) override {
    // On the main thread the task runs at once. Queued, it would wait for the very thread that is
    // blocked here and only end at the deadline.
    if (na_principal()) return fn();
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto feito = std::make_shared<std::promise<void>>();
    auto pronto = feito->get_future();
    executar_na_principal([fn = std::move(fn), feito] {
      fn();
      feito->set_value();
    });
    EXPECT_EQ(pronto.wait_for(teste::PRAZO), std::future_status::ready) << "a principal não rodou o que esperava";
  }
  // Runs what other threads post, as the main loop would, until `pronto` holds.
  template <typename Pronto>
  bool rodar_postados_ate(Pronto pronto) {
    // The condition is read without the lock, on the main thread and between batches, so it may
    // look at state that only queued tasks change. It is tested first: if it already holds,
    // nothing is waited for.
    while (!pronto()) {
      std::vector<std::function<void()>> fila;
      {
        std::unique_lock l(m);
        if (!teste::esperar_ate(
                l, postou, [&] { return !postados.empty(); }, "uma tarefa para a principal"))
          return false;
        // The batch is taken out so that the lock is free while tasks run. A task that posts
        // another would otherwise lock `m` twice on one thread; its new task goes into the next
        // round.
        fila.swap(postados);
      }
      for (auto& f : fila) f();
    }
    return true;
  }
  bool na_principal() const override { return std::this_thread::get_id() == thread_principal; }
};

class JanelaEBandeja : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder each time: a reused pid must not meet what an earlier run's xdg-mime left.
    std::string modelo = ::testing::TempDir() + "janela_bandeja_XXXXXX";
    // mkdtemp writes the final name over the XXXXXX in place, so it needs the string's own
    // writable buffer, and `modelo` then holds the real path.
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    dados_ = modelo;
    // Set before any set-up runs, so that the desktop entry lands in the test's folder and not in
    // the user's own data.
    setenv("XDG_DATA_HOME", dados_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dados_ + "/config").c_str(), 1);
    // These are globals of the process; without the reset a test could read what an earlier one
    // left.
    app::servidor_local_ligado = false;
    app::porta_local_ocupada = 0;
  }
  // The protocol registration starts xdg-mime and never waits for it; on a loaded machine it
  // may still be writing under the folder, so wait (bounded) for our children first.
  void TearDown() override {
    // The hook may refer to locals of a test body that has ended, for instance after a failed
    // ASSERT, so it is dropped before waiting for the registration.
    comum::ao_descarregar_no_teste({});
    EXPECT_TRUE(teste::esperar_que([] { return app::registros_de_protocolo_em_curso() == 0 && !tem_filhos(); }))
        << "o registro do protocolo ainda roda";
    // The error_code form reports a failure instead of throwing out of TearDown.
    std::error_code erro;
    std::filesystem::remove_all(dados_, erro);
    EXPECT_FALSE(erro) << dados_ << ": " << erro.message();
  }
  // Looks through /proc for a live process whose parent is this one. Entries without a readable
  // stat, such as plain files or a process that has just ended, are skipped.
  static bool tem_filhos() {
    const std::string eu = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
      std::ifstream st(e.path() / "stat");
      std::string linha;
      if (!std::getline(st, linha)) continue;
      // pid (comm) state ppid ...: comm may hold spaces, so read after the last ')'.
      auto fim = linha.rfind(')');
      if (fim == std::string::npos) continue;
      // For "123 (a) b) S 77 ..." the last ')' leaves " S 77 ...", which gives state S and parent
      // 77.
      std::istringstream resto(linha.substr(fim + 1));
      std::string estado, pai;
      resto >> estado >> pai;
      // A zombie has finished and can write nothing more. Counting it would hold TearDown until
      // the deadline, since it stays listed until someone reaps it.
      if (pai == eu && estado != "Z") return true;
    }
    return false;
  }
  std::string dados_;
  CascaGravada c;
};

TEST_F(JanelaEBandeja, ConfigurarCriaBandejaERegistraProtocoloSemEscuta) {
  bool laco_rodou = false;
  // The desktop entry is flushed to disk, never on the thread that runs the set-up (the main one).
  std::mutex m;
  std::vector<std::thread::id> descargas;
  // The hook runs on whichever thread flushes, hence the lock around the list.
  comum::ao_descarregar_no_teste([&](const std::filesystem::path&) {
    std::lock_guard l(m);
    descargas.push_back(std::this_thread::get_id());
  });
  // With -1 there is no listening socket: the set-up succeeds, but the loop is never called and
  // the server flag stays false.
  ASSERT_TRUE(app::configurar_app(c, -1, [&](int) { laco_rodou = true; }));
  EXPECT_EQ(c.principal.ops, std::vector<std::string>{"centralizar"});
  ASSERT_TRUE(c.bandejas.contains("principal"));
  EXPECT_EQ(c.bandejas["principal"].first, "Quorvel");
  const auto& itens = c.bandejas["principal"].second;
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].id, "alternar");
  EXPECT_EQ(itens[0].texto, "Maximizar/Minimizar");
  EXPECT_EQ(itens[1].id, "fechar");
  EXPECT_EQ(itens[1].texto, "Fechar");
  // The registration goes on after configurar_app has returned, so the file is looked for only
  // once the count is back to zero.
  EXPECT_TRUE(teste::esperar_que([] { return app::registros_de_protocolo_em_curso() == 0; }));
  EXPECT_TRUE(std::filesystem::exists(dados_ + "/applications/quorvel.desktop"));
  comum::ao_descarregar_no_teste({});
  std::lock_guard l(m);
  ASSERT_EQ(descargas.size(), 1u);
  EXPECT_NE(descargas[0], std::this_thread::get_id());
  EXPECT_FALSE(laco_rodou);
  EXPECT_FALSE(app::servidor_local_ligado);
}

// Another program on the port: the launcher runs without its endpoint, and its tray says why.
TEST_F(JanelaEBandeja, PortaOcupadaFicaNaDicaDaBandeja) {
  // The last argument is the taken port. The tooltip becomes the product name followed by the
  // notice, and the number is kept in `porta_local_ocupada`.
  ASSERT_TRUE(app::configurar_app(
      c, -1, [](int) {}, 47820));
  EXPECT_EQ(c.bandejas["principal"].first, "Quorvel · a porta local 47820 está ocupada por outro programa");
  EXPECT_FALSE(app::servidor_local_ligado);
  EXPECT_EQ(app::porta_local_ocupada, 47820);
  // A game's start and end set the text again: the taken port is still told.
  for (const std::string dica : {"Quorvel · jogando", "Quorvel"}) {
    // Callers pass only their own text. The notice is put after it on each call and does not pile
    // up over the two rounds.
    app::definir_dica_bandeja(c, dica);
    EXPECT_EQ(c.bandejas["principal"].first, dica + " · a porta local 47820 está ocupada por outro programa");
  }
}

TEST_F(JanelaEBandeja, ComEscutaLigaOServidorNaSuaThread) {
  // An unbound socket is enough: the loop given here only hands the number back and accepts
  // nothing.
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(s, 0);
  std::promise<std::pair<int, std::thread::id>> recebido;
  ASSERT_TRUE(app::configurar_app(c, s, [&](int escuta) { recebido.set_value({escuta, std::this_thread::get_id()}); }));
  EXPECT_TRUE(app::servidor_local_ligado);
  auto recebendo = recebido.get_future();
  ASSERT_EQ(recebendo.wait_for(teste::PRAZO), std::future_status::ready) << "o servidor não começou";
  auto [escuta, thread] = recebendo.get();
  EXPECT_EQ(escuta, s);
  EXPECT_NE(thread, std::this_thread::get_id());
  // After a successful set-up the descriptor belongs to the loop, and this loop leaves it open, so
  // the test closes it.
  close(s);
}

TEST_F(JanelaEBandeja, FalhaDaBandejaFechaAEscuta) {
  c.bandeja_falha = true;
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool laco_rodou = false;
  auto r = app::configurar_app(c, s, [&](int) { laco_rodou = true; });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sem bandeja");
  // F_GETFD gives -1 for a descriptor that is not open, so the failed set-up has closed the socket
  // it was given. The caller must not close it again.
  EXPECT_EQ(fcntl(s, F_GETFD), -1);
  EXPECT_FALSE(laco_rodou);
  EXPECT_FALSE(app::servidor_local_ligado);
}

// A close request is vetoed through `impedir` and turned into hiding. The focus event that follows
// is neither vetoed nor adds an operation.
TEST_F(JanelaEBandeja, FecharAJanelaSoEsconde) {
  casca::EventoDeJanela ev{casca::EventoDeJanela::Tipo::pedido_de_fechar};
  app::tratar_evento_janela(c, "principal", ev);
  EXPECT_TRUE(ev.impedir);
  EXPECT_FALSE(c.principal.visivel_);
  casca::EventoDeJanela foco{casca::EventoDeJanela::Tipo::foco_ganho};
  app::tratar_evento_janela(c, "principal", foco);
  EXPECT_FALSE(foco.impedir);
  EXPECT_EQ(c.principal.ops, std::vector<std::string>{"esconder"});
}

TEST_F(JanelaEBandeja, AlternarEscondeEMostraECliqueMostra) {
  app::tratar_menu_bandeja(c, "alternar");
  EXPECT_FALSE(c.principal.visivel_);
  app::tratar_menu_bandeja(c, "alternar");
  EXPECT_TRUE(c.principal.visivel_);
  // The window is visible here, so a match with "alternar" would have hidden it. The list below
  // holds no second "esconder": ids are compared with their case.
  app::tratar_menu_bandeja(c, "Alternar");
  app::tratar_clique_bandeja(c, casca::EventoDeBandeja::clique_secundario);
  EXPECT_EQ(c.principal.ops, (std::vector<std::string>{"esconder", "desminimizar", "mostrar", "focar", "desminimizar",
                                                       "mostrar", "focar"}));
  // From here janela() gives a null pointer. Nothing is asserted; the two calls pass by returning
  // without using a window.
  c.com_janela = false;
  app::tratar_menu_bandeja(c, "alternar");
  app::mostrar_janela_principal(c);
}

TEST_F(JanelaEBandeja, DeOutraThreadAsOperacoesVaoParaAPrincipal) {
  ASSERT_TRUE(app::configurar_app(c, -1, {}));
  std::thread t([&] {
    app::mostrar_janela_principal(c);
    app::definir_dica_bandeja(c, "Quorvel · jogando");
  });
  // The queue is drained before the join, since a thread waiting for a posted task could not end
  // otherwise. Tasks run in the order they were posted, so once the tooltip has changed the window
  // operations have run too.
  EXPECT_TRUE(c.rodar_postados_ate([&] { return c.bandejas["principal"].first == "Quorvel · jogando"; }));
  t.join();
  EXPECT_EQ(c.principal.ops, (std::vector<std::string>{"centralizar", "desminimizar", "mostrar", "focar"}));
  c.bandejas.clear();
  app::definir_dica_bandeja(c, "Quorvel");  // no icon: nothing
}

TEST_F(JanelaEBandeja, FecharEscondeRemoveBandejaESaiComZero) {
  // The watchdog ends the process with 0 even when the loop never stops.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The three marks must stand next to each other in stderr, which fixes the order: tray removed,
  // exit asked for, and the window found hidden once the handler has returned.
  EXPECT_EXIT(
      {
        ASSERT_TRUE(app::configurar_app(c, -1, {}));
        app::tratar_menu_bandeja(c, "fechar");
        std::fprintf(stderr, "[janela %s]", c.principal.visivel_ ? "visivel" : "escondida");
        for (;;) pause();
      },
      ::testing::ExitedWithCode(0), R"(\[remover principal\]\[sair 0\]\[janela escondida\])");
}

TEST_F(JanelaEBandeja, SairEsperaALogoutSoAteOLimite) {
  ASSERT_TRUE(app::configurar_app(c, -1, {}));
  std::mutex m;
  std::vector<std::string> ordem;
  // Locked because the logout and the watchdog's action may come from different threads.
  auto anotar = [&](std::string o) {
    std::lock_guard l(m);
    ordem.push_back(std::move(o));
  };

  // A logout that ends: the flow goes on as soon as it signals (an hour-long limit is never
  // reached), and only then removes the tray and asks the shell to exit.
  app::encerrar_launcher(
      c, [&] { anotar("logout"); }, std::chrono::hours(1), [&] { anotar("vigia"); });
  EXPECT_EQ(ordem.front(), "logout");
  EXPECT_FALSE(c.tem_bandeja("principal"));
  // An empty optional differs from 0, so this also proves that sair was called.
  EXPECT_EQ(c.saida, 0);
  EXPECT_FALSE(c.principal.visivel_);

  // A logout that never ends (API stalled): the flow still finishes after the limit.
  ASSERT_TRUE(app::configurar_app(c, -1, {}));
  // Otherwise the 0 left by the first half would satisfy the last check.
  c.saida.reset();
  // The stalled logout can outlive the call that gave up on it, so it holds its own copy of the
  // future and no reference to this scope.
  auto solta = std::make_shared<std::promise<void>>();
  auto liberar = solta->get_future().share();
  app::encerrar_launcher(
      c, [liberar] { (void)liberar.wait_for(teste::PRAZO); }, std::chrono::milliseconds(50), [] {});
  EXPECT_FALSE(c.tem_bandeja("principal"));
  EXPECT_EQ(c.saida, 0);
  // Lets the abandoned logout end now instead of sitting out its own deadline.
  solta->set_value();
}

}  // namespace
