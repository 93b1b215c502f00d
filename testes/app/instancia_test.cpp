#include "app/instancia.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "sistema/tcp.hpp"
#include "testes/app/rede_de_teste.hpp"

namespace {

constexpr std::string_view MARCA = R"("app":"quorvel-launcher")";

// Holds a port and answers one connection: writes `resposta`, then closes or keeps the
// connection open until the client goes.
struct Detentor {
  sistema::Descritor escuta{app::ligar_escuta(0)};
  int porta = sistema::porta_local_tcp(escuta.fd());
  std::string pedido_recebido;
  std::thread linha;

  Detentor(std::string resposta, bool fecha) {
    linha = std::thread([this, resposta = std::move(resposta), fecha] {
      sistema::Descritor c(::accept4(escuta.fd(), nullptr, nullptr, SOCK_CLOEXEC));
      pedido_recebido = teste::ler_pedido(c.fd());
      (void)sistema::escrever_tudo_tcp(c.fd(), resposta, sistema::Milissegundos(5000));
      if (!fecha) teste::ler_ate_o_fim(c.fd());  // until the client closes
    });
  }
  // Waits for the holder to finish and gives the request it received.
  std::string terminar() {
    if (linha.joinable()) linha.join();
    return pedido_recebido;
  }
  ~Detentor() { terminar(); }
};

struct CasoSonda {
  const char* caso;
  std::string resposta;
  bool fecha;
  std::optional<std::string> esperado;
  bool launcher;
};

std::string longa(std::size_t n, std::string_view depois) { return std::string(n, 'a') + std::string(depois); }

TEST(Instancia, SondaContraDetentores) {
  const std::string estado = "HTTP/1.1 200 OK\r\nContent-Length: 24\r\n\r\n" + std::string(MARCA);
  const std::string nao_achado = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
  const CasoSonda casos[] = {
      {"404 sem a marca", nao_achado, true, nao_achado, false},
      {"resposta com a marca", estado, true, estado, true},
      {"marca com espaco nao conta", "HTTP/1.1 200 OK\r\n\r\n\"app\": \"quorvel-launcher\"", true,
       "HTTP/1.1 200 OK\r\n\r\n\"app\": \"quorvel-launcher\"", false},
      {"marca no cabecalho conta", "HTTP/1.0 403 X\r\nX: " + std::string(MARCA) + "\r\n\r\n", true,
       "HTTP/1.0 403 X\r\nX: " + std::string(MARCA) + "\r\n\r\n", true},
      {"detentor calado", "", false, std::nullopt, false},
      {"responde e nao fecha", estado, false, std::nullopt, false},
      {"marca depois dos 16384 bytes", longa(16384, MARCA), true, longa(16384, ""), false},
      {"UTF-8 invalido", "\xFF" + estado, true, std::nullopt, false},
      {"corte de 16384 no meio de um caractere", longa(16383, "\xC3\xA9 mais"), true, std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::optional<std::string> resposta;
    std::string pedido;
    {
      Detentor d(c.resposta, c.fecha);
      resposta = app::consultar_instancia(app::PEDIDO_ESTADO, d.porta);
      pedido = d.terminar();
    }
    EXPECT_EQ(pedido, app::PEDIDO_ESTADO);
    EXPECT_EQ(resposta, c.esperado);
    EXPECT_EQ(resposta && app::resposta_do_launcher(*resposta), c.launcher);
  }
}

// Only a launcher's answer hands over: another program's reply at once, a port nobody answers
// on once the wait runs out.
TEST(Instancia, EntregaSoAUmLauncher) {
  {
    Detentor d("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true);
    EXPECT_FALSE(app::entregar_ao_launcher(d.porta, std::chrono::minutes(5)));
  }
  int porta;
  {
    sistema::Descritor e(app::ligar_escuta(0));
    porta = sistema::porta_local_tcp(e.fd());
  }
  EXPECT_FALSE(app::entregar_ao_launcher(porta, std::chrono::milliseconds(0)));
}

// A data root is owned by one process: a second owner is refused, another root is not.
TEST(Instancia, UmDonoPorRaiz) {
  const auto base = std::filesystem::temp_directory_path() / ("q-raiz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  EXPECT_TRUE(app::travar_raiz(base / "a"));
  EXPECT_TRUE(std::filesystem::is_directory(base / "a"));
  EXPECT_FALSE(app::travar_raiz(base / "a"));
  EXPECT_TRUE(app::travar_raiz(base / "b"));
  std::filesystem::remove_all(base);
}

std::filesystem::path raiz_de_teste(const char* nome) {
  const auto r = std::filesystem::temp_directory_path() / ("q-inicio-" + std::to_string(::getpid())) / nome;
  std::filesystem::remove_all(r);
  return r;
}

unsigned modo(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// With the data root free, whoever answers on the port is not its launcher, marker or not: the
// start runs without the endpoint and says the port is taken. Only a held root hands over.
TEST(Instancia, ARaizDecideAEntrega) {
  const std::string marca = "HTTP/1.1 200 OK\r\nContent-Length: 24\r\n\r\n" + std::string(MARCA);
  {
    Detentor d(marca, true);
    const auto i = app::iniciar_instancia(raiz_de_teste("livre"), d.porta, std::chrono::milliseconds(0));
    EXPECT_EQ(i.papel, app::Inicio::Papel::launcher);
    EXPECT_EQ(i.escuta, -1);
    EXPECT_TRUE(i.porta_ocupada);
    // The holder's first request is this one: the start asked it nothing.
    (void)app::consultar_instancia(app::PEDIDO_MOSTRAR, d.porta);
    EXPECT_EQ(d.terminar(), app::PEDIDO_MOSTRAR);
  }
  {
    int porta;
    {
      sistema::Descritor e(app::ligar_escuta(0));
      porta = sistema::porta_local_tcp(e.fd());
    }
    const auto i = app::iniciar_instancia(raiz_de_teste("porta-livre"), porta, std::chrono::minutes(5));
    sistema::Descritor e(i.escuta);
    EXPECT_EQ(i.papel, app::Inicio::Papel::launcher);
    EXPECT_TRUE(e);
    EXPECT_FALSE(i.porta_ocupada);
  }
  const auto presa = raiz_de_teste("presa");
  ASSERT_TRUE(app::travar_raiz(presa));
  {
    Detentor d(marca, true);
    EXPECT_EQ(app::iniciar_instancia(presa, d.porta, std::chrono::milliseconds(0)).papel, app::Inicio::Papel::entregue);
    EXPECT_EQ(d.terminar(), app::PEDIDO_ESTADO);
  }
  {
    Detentor d("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true);
    EXPECT_EQ(app::iniciar_instancia(presa, d.porta, std::chrono::minutes(5)).papel, app::Inicio::Papel::outro_dono);
  }
  int porta;
  {
    sistema::Descritor e(app::ligar_escuta(0));
    porta = sistema::porta_local_tcp(e.fd());
  }
  // Nothing on the port: the root's launcher runs without its endpoint, no wait for it.
  EXPECT_EQ(app::iniciar_instancia(presa, porta, std::chrono::minutes(5)).papel, app::Inicio::Papel::outro_dono);
  std::filesystem::remove_all(presa.parent_path());
}

// The data root is its account's only: made 0700, an open one closed once its lock is held,
// and left as it is by a start that does not hold it.
TEST(Instancia, RaizSoDoSeuUsuario) {
  const auto nova = raiz_de_teste("nova");
  ASSERT_TRUE(app::travar_raiz(nova));
  EXPECT_EQ(modo(nova), 0700u);

  const auto aberta = raiz_de_teste("aberta");
  std::filesystem::create_directories(aberta);
  ASSERT_EQ(::chmod(aberta.c_str(), 02755), 0);
  ASSERT_TRUE(app::travar_raiz(aberta));
  EXPECT_EQ(modo(aberta), 02700u);

  ASSERT_EQ(::chmod(aberta.c_str(), 0755), 0);
  EXPECT_FALSE(app::travar_raiz(aberta));
  EXPECT_EQ(modo(aberta), 0755u);
  std::filesystem::remove_all(nova.parent_path());
}

TEST(Instancia, NinguemEscutando) {
  int porta;
  {
    sistema::Descritor e(app::ligar_escuta(0));
    porta = sistema::porta_local_tcp(e.fd());
  }
  EXPECT_EQ(app::consultar_instancia(app::PEDIDO_MOSTRAR, porta), std::nullopt);
}

TEST(Instancia, LigarEscuta) {
  sistema::Descritor e(app::ligar_escuta(0));
  ASSERT_TRUE(e);
  EXPECT_TRUE(::fcntl(e.fd(), F_GETFD) & FD_CLOEXEC);
  const int porta = sistema::porta_local_tcp(e.fd());
  ASSERT_GT(porta, 0);
  EXPECT_EQ(app::ligar_escuta(porta), -1);  // held by this process
  EXPECT_EQ(app::ligar_escuta(70000), -1);
  EXPECT_EQ(app::ligar_escuta(-1), -1);
}

}  // namespace
