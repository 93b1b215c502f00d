// A test build's settings reach loopback only, with or without the fake network's override.
#include <gtest/gtest.h>

#include <string>

#include "comum/http.hpp"
#include "comum/loopback.hpp"
#include "configuracao/configuracao.hpp"

namespace {

// Every host the launcher dials, as libcurl would really connect to it.
void conferir_loopback(const configuracao::Configuracao& c, const std::string& nome) {
  std::vector<std::string> hosts = {c.host_api(), c.host_site(), "www." + c.host_site()};
  for (const auto& h : c.hosts_fornecedor) hosts.push_back(h);
  for (const auto& e : c.endpoints_atualizacao) hosts.push_back(*comum::http::origem_de(e));
  for (std::string h : hosts) {
    if (auto p = h.find("://"); p != std::string::npos) h = h.substr(p + 3);
    std::string porta = "443";
    if (auto p = h.rfind(':'); p != std::string::npos && h.find(']') == std::string::npos) {
      porta = h.substr(p + 1);
      h = h.substr(0, p);
    }
    auto alvo = comum::alvo_de_conexao(h, porta, c.resolver);
    EXPECT_TRUE(comum::e_loopback(alvo.host)) << nome << ": " << h << " -> " << alvo.host;
  }
  EXPECT_TRUE(comum::e_loopback(c.host_jogo)) << nome << ": " << c.host_jogo;
  // The web view has no resolver list: every address it loads goes through its proxy.
  auto proxy = comum::http::origem_de(c.proxy_web);
  ASSERT_TRUE(proxy && proxy->starts_with("http://")) << nome << ": " << c.proxy_web;
  std::string host = proxy->substr(7, proxy->rfind(':') - 7);
  EXPECT_TRUE(comum::e_loopback(host)) << nome << ": " << c.proxy_web;
}

TEST(Hermetico, ConfiguracaoDeTesteSoAlcancaLoopback) {
  conferir_loopback(configuracao::construir(""), "sem sobreposição");
  // An override that redirects only its own hosts leaves the rest on the closed port.
  auto c =
      configuracao::construir(R"({"origem_api": "https://api.q.test", "resolver": ["api.q.test:443:127.0.0.1:4000"],
                                       "host_jogo": "127.0.0.1", "porta_jogo": 4001})");
  conferir_loopback(c, "sobreposição parcial");
  conferir_loopback(configuracao::construir(R"({"proxy_web": "http://127.0.0.1:4002"})"), "proxy da rede falsa");
  EXPECT_EQ(comum::alvo_de_conexao("api.q.test", "443", c.resolver).porta, "4000");
  // The names stay the production ones: links and allow-lists are data, not connections.
  EXPECT_EQ(configuracao::construir("").host_api(), "api.quorvel.com.br");
}

}  // namespace
