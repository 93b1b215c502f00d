// Task commands that wait on the network never hold the task workers: with every update
// check stuck on a peer that never answers, sign-in still answers at once.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "configuracao/configuracao.hpp"
#include "testes/app/resolvedor.hpp"

namespace {

using namespace std::chrono_literals;

// A loopback listener that lets connections queue and never accepts or answers them.
struct Buraco {
  int fd = -1;
  int porta = 0;
  Buraco() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    porta = ntohs(a.sin_port);
  }
  // Closing resets the queued connections, so the stuck checks end.
  void fechar() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  ~Buraco() { fechar(); }
};

TEST(TarefasQueEsperam, EntrarRespondeComTodasAsVerificacoesPresas) {
  Buraco buraco;
  ASSERT_GT(buraco.porta, 0);
  const auto pasta = std::filesystem::temp_directory_path() / ("q-espera-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  const std::string p = std::to_string(buraco.porta);
  ASSERT_TRUE(comum::gravar_arquivo(
      pasta / "config.json",
      R"({"endpoints_atualizacao": ["https://buraco.test/baixar/v2/latest.json", "https://buraco2.test/baixar/v2/latest.json"],)"
      R"( "resolver": ["buraco.test:443:127.0.0.1:)" +
          p + R"(", "buraco2.test:443:127.0.0.1:)" + p + R"("]})"));
  ::setenv("QUORVEL_CONFIG_TESTE", (pasta / "config.json").c_str(), 1);
  ::setenv("XDG_DATA_HOME", pasta.c_str(), 1);
  ASSERT_EQ(configuracao::atual().endpoints_atualizacao[0], "https://buraco.test/baixar/v2/latest.json");

  app::ContextoDeComandos ctx;
  ctx.limpar_antes_de_sair = [] {};
  auto despachar = [&](const std::string& comando, const std::string& corpo) {
    auto r = std::make_shared<teste::Resolvedor>();
    EXPECT_TRUE(
        app::despachar_comando({.comando = comando, .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r, ctx));
    return r;
  };
  // More stuck checks than a fixed pool of one thread per core would hold.
  std::vector<std::shared_ptr<teste::Resolvedor>> presas;
  for (std::size_t i = 0; i <= std::max(2u, std::thread::hardware_concurrency()); ++i)
    presas.push_back(despachar("verificar_atualizacao", "{}"));
  // The API is a closed port: sign-in fails at once with its own answer.
  auto entrar = despachar("entrar", R"({"email":"a@b.c","senha":"x"})");
  auto resposta = entrar->esperar_por(10s);
  ASSERT_TRUE(resposta) << "entrar esperou atrás das verificações de atualização";
  EXPECT_NE(resposta->conteudo.find("\"ok\":false"), std::string::npos) << resposta->conteudo;
  for (auto& v : presas) EXPECT_FALSE(v->respondido());

  buraco.fechar();
  for (auto& v : presas) EXPECT_TRUE(v->esperar_por(20s)) << "a verificação não terminou depois do buraco fechar";
  std::filesystem::remove_all(pasta);
}

}  // namespace
