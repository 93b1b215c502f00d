// One install per data root: an ask made while one runs on the same root joins it and takes its
// result; another root, or an ask after the end, runs its own.
#include "instalador/uma_por_raiz.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "instalador/instalador.hpp"
#include "testes/aplicacao_na_hora.hpp"
#include "testes/espera.hpp"
#include "testes/pasta_de_teste.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

namespace {

using instalador::ResultadoInstalacao;
namespace fs = std::filesystem;

ResultadoInstalacao resultado(std::uint32_t baixados) {
  ResultadoInstalacao r;
  r.ok = true;
  r.baixados = baixados;
  return r;
}

// An install that says when it has begun and holds until the test lets it end.
struct Segura {
  teste::Sinal comecou, liberada;
  std::atomic<int> execucoes{0};
  instalador::UmaPorRaiz::Instalar instalar(std::uint32_t baixados, bool lancar = false) {
    return [this, baixados, lancar] {
      ++execucoes;
      comecou.contar();
      if (!liberada.esperar()) ADD_FAILURE() << "the install was never let go";
      if (lancar) throw std::runtime_error("falhou");
      return resultado(baixados);
    };
  }
};

TEST(UmaPorRaiz, PedidoDuranteAInstalacaoDaMesmaRaizLevaOResultadoDela) {
  testes::PastaDeTeste pasta("uma-por-raiz");
  const fs::path raiz = pasta.caminho() / ".quorvel";
  fs::create_directories(raiz);
  teste::Sinal juntou;
  instalador::UmaPorRaiz instalacoes([&juntou] { juntou.contar(); });
  Segura primeira;
  auto a = std::async(std::launch::async, [&] { return instalacoes.executar(raiz, primeira.instalar(7)); });
  ASSERT_TRUE(primeira.comecou.esperar());

  // The same folder spelt another way joins; another root runs beside it.
  std::atomic<int> outras{0};
  auto b = std::async(std::launch::async, [&] {
    return instalacoes.executar(pasta.caminho() / "." / ".quorvel" / "", [&] {
      ++outras;
      return resultado(99);
    });
  });
  ASSERT_TRUE(juntou.esperar());
  EXPECT_EQ(instalacoes.executar(pasta.caminho() / "outra", [] { return resultado(3); }).baixados, 3u);
  primeira.liberada.contar();
  ASSERT_EQ(a.wait_for(teste::PRAZO), std::future_status::ready);
  ASSERT_EQ(b.wait_for(teste::PRAZO), std::future_status::ready);
  EXPECT_EQ(a.get().baixados, 7u);
  EXPECT_EQ(b.get().baixados, 7u);
  EXPECT_EQ(primeira.execucoes.load(), 1);
  EXPECT_EQ(outras.load(), 0);

  // Once it has answered, the next ask (a repair) installs anew.
  EXPECT_EQ(instalacoes.executar(raiz, [] { return resultado(0); }).baixados, 0u);
}

// A failure that escapes the install reaches every ask that waited for it, as it reaches the
// one that ran it; the root is free again after it.
TEST(UmaPorRaiz, ExcecaoDaInstalacaoChegaATodosOsPedidos) {
  testes::PastaDeTeste pasta("uma-por-raiz");
  teste::Sinal juntou;
  instalador::UmaPorRaiz instalacoes([&juntou] { juntou.contar(); });
  Segura primeira;
  auto a =
      std::async(std::launch::async, [&] { return instalacoes.executar(pasta.caminho(), primeira.instalar(1, true)); });
  ASSERT_TRUE(primeira.comecou.esperar());
  auto b = std::async(std::launch::async,
                      [&] { return instalacoes.executar(pasta.caminho(), [] { return resultado(2); }); });
  ASSERT_TRUE(juntou.esperar());
  primeira.liberada.contar();
  ASSERT_EQ(a.wait_for(teste::PRAZO), std::future_status::ready);
  ASSERT_EQ(b.wait_for(teste::PRAZO), std::future_status::ready);
  EXPECT_THROW(a.get(), std::runtime_error);
  EXPECT_THROW(b.get(), std::runtime_error);
  EXPECT_EQ(instalacoes.executar(pasta.caminho(), [] { return resultado(5); }).baixados, 5u);
}

// An application whose first event, the first install's first progress (emitted on that
// install's thread), holds until the test lets it go; every other event passes.
class PrimeiroEventoSegura final : public testes::AplicacaoNaHora {
 public:
  teste::Sinal comecou, liberada;
  bool emitir(const std::string&, const std::string&) override {
    if (!primeiro_.exchange(true)) {
      comecou.contar();
      if (!liberada.esperar()) ADD_FAILURE() << "the first install was never let go";
    }
    return true;
  }

 private:
  std::atomic<bool> primeiro_{false};
};

// The command's body itself, against the fake vendor: a second preparar_cliente on the root
// while the first installs (the early check and a reloaded page's ask) joins it, so the vendor
// sees one install, and both get its answer.
TEST(UmaPorRaiz, DoisPreparosNaMesmaRaizFazemUmaInstalacao) {
  auto& rede = testes::rede_falsa();
  ASSERT_TRUE(rede.controle("limpar"));
  testes::PastaDeTeste pasta("uma-por-raiz");
  const sistema::Raiz raiz(pasta.caminho() / ".quorvel");
  teste::Sinal juntou;
  instalador::UmaPorRaiz instalacoes([&juntou] { juntou.contar(); });
  PrimeiroEventoSegura app;
  const auto preparar = [&] {
    return instalador::preparar_cliente_sincrono(raiz, configuracao::atual(), app, instalacoes);
  };
  auto a = std::async(std::launch::async, preparar);
  ASSERT_TRUE(app.comecou.esperar());
  auto b = std::async(std::launch::async, preparar);
  const bool juntos = juntou.esperar();
  app.liberada.contar();
  ASSERT_TRUE(juntos) << "the second ask did not join the install";
  ASSERT_EQ(a.wait_for(teste::PRAZO_DE_INSTALACAO), std::future_status::ready);
  ASSERT_EQ(b.wait_for(teste::PRAZO_DE_INSTALACAO), std::future_status::ready);
  const auto ra = a.get(), rb = b.get();
  EXPECT_TRUE(ra.ok) << ra.erro.value_or("");
  EXPECT_EQ(instalador::para_json(rb), instalador::para_json(ra));
  std::size_t manifestos = 0;
  for (auto& p : rede.pedidos()) manifestos += p.value("caminho", "").ends_with("version_manifest_v2.json");
  EXPECT_EQ(manifestos, 1u);
}

}  // namespace
