#include "sistema/tcp.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "testes/sem_rede.hpp"

namespace {

using sistema::ErroTcp;
using sistema::Milissegundos;

// A listener on 127.0.0.1 with a free port, and the accepted side of one connection.
struct Par {
  sistema::Descritor escuta;
  int porta = -1;
  sistema::Descritor cliente, servidor;

  explicit Par(int fila = 16) {
    escuta = sistema::Descritor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(escuta.fd(), reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(escuta.fd(), fila) != 0) return;
    porta = sistema::porta_local_tcp(escuta.fd());
  }
  void ligar() {
    cliente = std::move(*sistema::conectar_tcp("127.0.0.1", porta, Milissegundos(2000)));
    servidor = sistema::Descritor(::accept4(escuta.fd(), nullptr, nullptr, SOCK_CLOEXEC));
  }
};

TEST(Tcp, ConexaoELeitura) {
  Par p;
  p.ligar();
  ASSERT_TRUE(p.cliente);
  ASSERT_TRUE(p.servidor);
  EXPECT_TRUE(::fcntl(p.cliente.fd(), F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(::fcntl(p.cliente.fd(), F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(sistema::sem_atraso_tcp(p.cliente.fd()));

  // Nothing sent yet: the read waits its limit and gives up.
  char um[1];
  EXPECT_EQ(sistema::ler_tcp(p.cliente.fd(), um, Milissegundos(50)), std::unexpected(ErroTcp::tempo_esgotado));

  // Bytes sent in pieces are gathered; a close before the rest is the end of the stream.
  ASSERT_TRUE(sistema::escrever_tudo_tcp(p.servidor.fd(), "abc", std::nullopt));
  ASSERT_TRUE(sistema::escrever_tudo_tcp(p.servidor.fd(), "de", Milissegundos(1000)));
  std::string cinco(5, '\0');
  ASSERT_TRUE(sistema::ler_exato_tcp(p.cliente.fd(), cinco, Milissegundos(2000)));
  EXPECT_EQ(cinco, "abcde");
  ASSERT_TRUE(sistema::escrever_tudo_tcp(p.servidor.fd(), "xy", std::nullopt));
  sistema::encerrar_tcp(p.servidor);
  EXPECT_FALSE(p.servidor);
  std::string tres(3, '\0');
  EXPECT_EQ(sistema::ler_exato_tcp(p.cliente.fd(), tres, Milissegundos(2000)), std::unexpected(ErroTcp::fim_do_fluxo));
  EXPECT_EQ(sistema::ler_tcp(p.cliente.fd(), um, Milissegundos(2000)), 0u);
}

TEST(Tcp, Escrita) {
  Par p;
  p.ligar();
  // A peer that never reads: once the buffers fill, the wait for room runs out.
  const std::string grande(64 << 20, 'x');
  EXPECT_EQ(sistema::escrever_tudo_tcp(p.cliente.fd(), grande, Milissegundos(100)),
            std::unexpected(ErroTcp::tempo_esgotado));
  // A peer that is gone: an error value, not a signal that ends the process.
  p.servidor.fechar();
  std::expected<void, ErroTcp> r;
  for (int i = 0; i < 100 && r; ++i) r = sistema::escrever_tudo_tcp(p.cliente.fd(), "z", Milissegundos(100));
  EXPECT_EQ(r, std::unexpected(ErroTcp::escrita));
}

TEST(Tcp, FalhasDeConexao) {
  int livre;
  {
    Par p;
    livre = p.porta;
  }
  EXPECT_EQ(sistema::conectar_tcp("127.0.0.1", livre, Milissegundos(2000)).error(), ErroTcp::conexao);
  EXPECT_EQ(sistema::conectar_tcp("127.0.0.1", 65536, Milissegundos(2000)).error(), ErroTcp::endereco);

  // A listener that never accepts and whose queue is full drops new handshakes: the connect
  // waits its limit.
  Par cheio(0);
  std::vector<sistema::Descritor> na_fila;
  std::optional<ErroTcp> erro;
  for (int i = 0; i < 16 && !erro; ++i) {
    auto c = sistema::conectar_tcp("127.0.0.1", cheio.porta, Milissegundos(200));
    if (c) na_fila.push_back(std::move(*c));
    else erro = c.error();
  }
  EXPECT_EQ(erro, ErroTcp::tempo_esgotado);
}

TEST(Tcp, ResolucaoPrefereIPv4) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    auto e = sistema::resolver_tcp(host, 25603);
    ASSERT_TRUE(e) << host;
    EXPECT_EQ(e->dados.ss_family, AF_INET) << host;
    EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in*>(&e->dados)->sin_port), 25603);
  }
}

}  // namespace

namespace {

// A test build never looks a real host up: the process ends first, with the host named.
TEST(TcpDeathTest, HostForaDoLoopbackEncerraComOHost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        if (!testes::sem_rede()) std::abort();
        (void)sistema::conectar_tcp("jogar.quorvel.com.br", 25603, sistema::Milissegundos(100));
      },
      "tcp: conexão fora do loopback recusada: jogar\\.quorvel\\.com\\.br:25603");
  EXPECT_DEATH(
      {
        if (!testes::sem_rede()) std::abort();
        (void)sistema::resolver_tcp("192.0.2.7", 80);
      },
      "recusada: 192\\.0\\.2\\.7:80");
}

}  // namespace
