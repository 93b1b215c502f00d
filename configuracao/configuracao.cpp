#include "configuracao/configuracao.hpp"

#include <cstdlib>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "configuracao/valores.hpp"

namespace configuracao {

namespace {
std::string host_de(const std::string& origem) {
  auto p = origem.find("://");
  return p == std::string::npos ? origem : origem.substr(p + 3);
}

std::string com_www(const std::string& origem) {
  auto p = origem.find("://");
  if (p == std::string::npos) return origem;
  return origem.substr(0, p + 3) + "www." + origem.substr(p + 3);
}

// Nothing listens there: a test build's unredirected connections fail at once, as offline.
[[maybe_unused]] constexpr int PORTA_FECHADA = 1;

// In a test build every HTTPS host that no test redirected goes to the closed loopback port:
// libcurl takes the first matching connect-to entry, so this catch-all stands last.
Configuracao com_loopback(Configuracao c) {
#if defined(QUORVEL_TESTES)
  c.resolver.push_back("::127.0.0.1:" + std::to_string(PORTA_FECHADA));
  if (c.proxy_web.empty()) c.proxy_web = "http://127.0.0.1:" + std::to_string(PORTA_FECHADA);
#endif
  return c;
}

void completar(Configuracao& c) {
  c.origem_site_www = com_www(c.origem_site);
  c.endpoints_atualizacao = {c.origem_api + "/baixar/v2/latest.json", c.origem_site + "/baixar/v2/latest.json"};
}
}  // namespace

std::string Configuracao::host_api() const { return host_de(origem_api); }
std::string Configuracao::host_site() const { return host_de(origem_site); }

Configuracao construir(const std::string& sobreposicao_json) {
  Configuracao c;
  c.versao = valores::versao;
  c.origem_api = valores::origem_api;
  c.origem_site = valores::origem_site;
  c.host_jogo = valores::host_jogo;
  c.host_jogo_antigo = valores::host_jogo_antigo;
  c.porta_local = valores::porta_local;
  for (size_t i = 0; i < 6; ++i) c.hosts_fornecedor[i] = valores::hosts_fornecedor[i];
  c.chave_atualizacao = valores::chave_atualizacao;
#if defined(QUORVEL_TESTES)
  // A test build talks to loopback only: the game server is a closed port until a test
  // points it at the fake network.
  c.host_jogo = "127.0.0.1";
  c.porta_jogo = PORTA_FECHADA;
#endif
  completar(c);
  if (sobreposicao_json.empty()) return com_loopback(std::move(c));

  auto j = comum::ler_json(sobreposicao_json);
  if (!j || !j->is_object()) {
    // A test build pointed at a broken override must not silently talk to production.
    std::abort();
  }
  auto texto = [&](const char* k, std::string& destino) {
    if (j->contains(k) && (*j)[k].is_string()) destino = (*j)[k].get<std::string>();
  };
  texto("origem_api", c.origem_api);
  texto("origem_site", c.origem_site);
  texto("host_jogo", c.host_jogo);
  texto("host_jogo_antigo", c.host_jogo_antigo);
  texto("chave_atualizacao", c.chave_atualizacao);
  texto("ca_extra", c.ca_extra);
  texto("proxy_web", c.proxy_web);
  texto("certificado_web", c.certificado_web);
  if (j->contains("porta_local") && (*j)["porta_local"].is_number_integer())
    c.porta_local = (*j)["porta_local"].get<int>();
  if (j->contains("porta_jogo") && (*j)["porta_jogo"].is_number_integer()) c.porta_jogo = (*j)["porta_jogo"].get<int>();
  if (j->contains("hosts_fornecedor") && (*j)["hosts_fornecedor"].is_array() && (*j)["hosts_fornecedor"].size() == 6)
    for (size_t i = 0; i < 6; ++i) c.hosts_fornecedor[i] = (*j)["hosts_fornecedor"][i].get<std::string>();
  if (j->contains("trocas_lwjgl") && (*j)["trocas_lwjgl"].is_object())
    c.trocas_lwjgl = comum::escrever_json((*j)["trocas_lwjgl"]);
  if (j->contains("resolver") && (*j)["resolver"].is_array())
    for (auto& r : (*j)["resolver"]) c.resolver.push_back(r.get<std::string>());
  completar(c);
  if (j->contains("endpoints_atualizacao") && (*j)["endpoints_atualizacao"].is_array() &&
      (*j)["endpoints_atualizacao"].size() == 2)
    for (size_t i = 0; i < 2; ++i) c.endpoints_atualizacao[i] = (*j)["endpoints_atualizacao"][i].get<std::string>();
  return com_loopback(std::move(c));
}

const Configuracao& atual() {
  static const Configuracao c = [] {
    std::string sobre;
#if defined(QUORVEL_TESTES)
    if (const char* f = std::getenv("QUORVEL_CONFIG_TESTE"); f && *f) {
      auto t = comum::ler_arquivo(f);
      if (!t) std::abort();
      sobre = *t;
    }
#endif
    return construir(sobre);
  }();
  return c;
}

}  // namespace configuracao
