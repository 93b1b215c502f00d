// The test builds' guard: only loopback is ever connected to, checked before any lookup.
#include "comum/loopback.hpp"

#include <gtest/gtest.h>

#include "comum/http.hpp"
#include "testes/sem_rede.hpp"

namespace {

TEST(Loopback, Enderecos) {
  const struct {
    const char* host;
    bool loopback;
  } casos[] = {
      {"127.0.0.1", true},
      {"127.255.3.4", true},
      {"localhost", true},
      {"LocalHost", true},
      {"::1", true},
      {"[::1]", true},
      {"::ffff:127.0.0.9", true},
      {"128.0.0.1", false},
      {"10.0.0.1", false},
      {"0.0.0.0", false},
      {"::", false},
      {"::ffff:10.0.0.1", false},
      {"localhost.", false},
      {"api.quorvel.com.br", false},
      {"127.0.0.1.nip.io", false},
      {"", false},
      {"[::1", false},
  };
  for (const auto& c : casos) EXPECT_EQ(comum::e_loopback(c.host), c.loopback) << c.host;
}

TEST(Loopback, AlvoDeConexaoSegueAPrimeiraEntradaQueCasa) {
  const std::vector<std::string> entradas = {"api.q.test:443:127.0.0.1:4000", "malformada", "[::2]:80:[::1]:81",
                                             ":8443:127.0.0.2:", "::127.0.0.1:1"};
  const struct {
    const char* host;
    const char* porta;
    const char* alvo_host;
    const char* alvo_porta;
  } casos[] = {
      {"api.q.test", "443", "127.0.0.1", "4000"},
      {"API.Q.TEST", "443", "127.0.0.1", "4000"},  // host names match without case
      {"api.q.test", "444", "127.0.0.1", "1"},     // another port: the catch-all
      {"::2", "80", "[::1]", "81"},
      {"outro.test", "8443", "127.0.0.2", "8443"},  // empty connect-to port keeps the port
      {"a.b", "443", "127.0.0.1", "1"},
  };
  for (const auto& c : casos) {
    auto a = comum::alvo_de_conexao(c.host, c.porta, entradas);
    EXPECT_EQ(a.host, c.alvo_host) << c.host << ":" << c.porta;
    EXPECT_EQ(a.porta, c.alvo_porta) << c.host << ":" << c.porta;
  }
  auto sem = comum::alvo_de_conexao("a.b", "443", {});
  EXPECT_EQ(sem.host, "a.b");
  EXPECT_EQ(sem.porta, "443");
}

// A request to a real host ends the test process with the host named, before libcurl runs
// (so before any name lookup); one redirected to loopback goes ahead.
TEST(LoopbackDeathTest, HttpForaDoLoopbackEncerraComOHost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        if (!testes::sem_rede()) std::abort();
        comum::http::Cliente c;
        comum::http::Pedido p;
        p.url = "https://api.quorvel.com.br/launcher/status";
        (void)c.enviar(p);
      },
      "http: conexão fora do loopback recusada: api\\.quorvel\\.com\\.br:443");
  EXPECT_DEATH(
      {
        if (!testes::sem_rede()) std::abort();
        comum::http::Opcoes o;
        o.resolver = {"api.quorvel.com.br:443:192.0.2.7:443"};
        comum::http::Cliente c(o);
        comum::http::Pedido p;
        p.url = "https://api.quorvel.com.br/";
        (void)c.enviar(p);
      },
      "recusada: 192\\.0\\.2\\.7:443");

  comum::http::Opcoes o;
  o.tempo_conexao = std::chrono::milliseconds(2000);
  o.resolver = {"::127.0.0.1:1"};
  comum::http::Cliente c(o);
  comum::http::Pedido p;
  p.url = "https://api.quorvel.com.br/";
  auto r = c.enviar(p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().falha, comum::http::Falha::conexao);
}

}  // namespace
