// The launch hand-off end to end: the stand-in game started by the real launch, its agent
// asking the real local endpoint for fresh tickets with the secret it got on standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/instancia.hpp"
#include "app/servidor_local.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/lancamento.hpp"
#include "sistema/tcp.hpp"
#include "testes/jogo/aplicacao_de_teste.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

namespace fs = std::filesystem;

struct Endpoint {
  std::shared_ptr<std::atomic<int>> bilhetes = std::make_shared<std::atomic<int>>(0);
  int porta = -1;

  Endpoint() {
    auto f = std::make_shared<app::FontesDoServidorLocal>();
    f->versao = "1.20.0";
    f->origens_site = {"https://quorvel.test", "https://www.quorvel.test"};
    f->nick_da_sessao = [] { return std::optional<std::string>("ana"); };
    f->jogo_rodando = [] { return jogo::jogo_rodando.load(); };
    f->segredo_de_lancamento = [] { return jogo::segredo_de_lancamento().ler(); };
    f->pedir_bilhete = [b = bilhetes]() -> std::expected<std::string, std::string> {
      return "novo-" + std::to_string(++*b);
    };
    f->mostrar_janela_na_thread_principal = [] {};
    // A clock that stands still: asks of one run always fall within the ticket interval,
    // however slowly a loaded machine runs the game between them.
    f->agora = [] { return std::chrono::steady_clock::time_point{}; };
    const int escuta = app::ligar_escuta(0);
    porta = sistema::porta_local_tcp(escuta);
    std::thread(app::aceitar_conexoes, escuta, std::shared_ptr<const app::FontesDoServidorLocal>(f)).detach();
  }
};

class BilheteDoAgente : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(QUORVEL_JOGO_FALSO_JAR, raiz_ / "cliente.jar");
    ::setenv("JAVA_HOME", QUORVEL_JAVA_HOME, 1);
    ::setenv("QUORVEL_JOGO_FALSO_REGISTRO", (raiz_ / "registro.json").c_str(), 1);
  }

  comum::json jogar(const char* passos, bool servidor_local) {
    ::setenv("QUORVEL_JOGO_FALSO_NOVOS", passos, 1);
    testes::AplicacaoDeTeste app;
    jogo::FontesDoLancamento f{
        .nick = [] { return std::optional<std::string>("ana"); },
        .bilhete = []() -> std::expected<std::string, std::string> { return "primeiro"; },
        .mensagem_de_erro = [](std::string_view c) { return std::string(c); },
        .servidor_local_ligado = [servidor_local] { return servidor_local; },
        .endereco_servidor = "jogo.teste:25603",
        // The launch hands this port to the agent; nothing else tells it where to ask.
        .porta_local = endpoint_.porta,
    };
    auto r = jogo::iniciar_jogo(raiz_, 1024, f, app);
    EXPECT_TRUE(r.ok) << r.mensagem;
    EXPECT_EQ(app.esperar_fim(), "0");
    auto texto = comum::ler_arquivo(raiz_ / "registro.json");
    return texto ? comum::json::parse(*texto, nullptr, false) : comum::json();
  }

  Endpoint endpoint_;
  testes::PastaDeTeste pasta_{"bilhete"};
  const fs::path raiz_ = pasta_.caminho();
};

TEST_F(BilheteDoAgente, SegredoCertoLimiteDeTempoESegredoErrado) {
  // 200 with a fresh ticket; again within the interval: 429; with a wrong secret: 403.
  auto j = jogar("novo,novo,trocar,novo", true);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["bilhete"], "primeiro");
  EXPECT_EQ(j["novos"], (comum::json{"novo-1", nullptr, nullptr}));
  EXPECT_EQ(*endpoint_.bilhetes, 1);
}

TEST_F(BilheteDoAgente, SemEndpointNaoHaSegredoNemPedido) {
  jogo::segredo_de_lancamento().definir(std::nullopt);
  auto j = jogar("novo", false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["segredo"], "");
  EXPECT_EQ(j["novos"], (comum::json{nullptr}));
  EXPECT_EQ(*endpoint_.bilhetes, 0);
}

}  // namespace
