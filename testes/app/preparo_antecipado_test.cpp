// The splash's client check started before the page asks: at most one early run, started by a
// start-up update check that found no release, and its answer goes to the first ask only,
// however the ask and the run interleave.
#include "app/preparo_antecipado.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/despachante.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/casca/atualizacao_teste.hpp"
#include "testes/espera.hpp"

namespace {

using T = app::Resposta::Tipo;

// A check that numbers its runs, answers with its number and holds each run until the test
// lets it go; each run notes whether the page had asked by the time it began, and whether it
// ran on the thread of an ask (a direct run) or on its own (the early one).
class Conferencia {
 public:
  app::PreparoAntecipado::Preparo preparo() {
    return [this]() -> app::Resposta {
      std::unique_lock l(m_);
      int n = static_cast<int>(depois_do_pedido_.size()) + 1;
      depois_do_pedido_.push_back(pedido_);
      no_pedido_.push_back(std::find(quem_pediu_.begin(), quem_pediu_.end(), std::this_thread::get_id()) !=
                           quem_pediu_.end());
      cv_.notify_all();
      if (!teste::esperar_ate(
              l, cv_, [&] { return liberadas_ >= n; }, "a liberação da execução"))
        return app::Resposta::erro("presa");
      if (n == lancar_na_) throw std::runtime_error("falhou");
      return {T::json, "{\"execucao\":" + std::to_string(n) + "}"};
    };
  }
  // The page is about to ask.
  void pedir() {
    std::lock_guard l(m_);
    pedido_ = true;
    quem_pediu_.push_back(std::this_thread::get_id());
  }
  bool esperar_comecadas(std::size_t n) {
    std::unique_lock l(m_);
    return teste::esperar_ate(
        l, cv_, [&] { return depois_do_pedido_.size() >= n; }, "o começo da execução");
  }
  void liberar(int ate) {
    std::lock_guard l(m_);
    liberadas_ = ate;
    cv_.notify_all();
  }
  std::vector<bool> depois_do_pedido() {
    std::lock_guard l(m_);
    return depois_do_pedido_;
  }
  std::vector<bool> no_pedido() {
    std::lock_guard l(m_);
    return no_pedido_;
  }
  void lancar_na(int n) { lancar_na_ = n; }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<bool> depois_do_pedido_, no_pedido_;
  std::vector<std::thread::id> quem_pediu_;
  bool pedido_ = false;
  int liberadas_ = 0;
  int lancar_na_ = 0;
};

app::Resposta execucao(int n) { return {T::json, "{\"execucao\":" + std::to_string(n) + "}"}; }

}  // namespace

// The first ask, made while the early run is still under way, waits for that run and gets its
// answer; it never fails for want of one nor starts a second run.
TEST(PreparoAntecipado, PedidoDuranteAExecucaoAntecipadaEsperaPorEla) {
  Conferencia c;
  auto p = std::make_shared<app::PreparoAntecipado>(c.preparo());
  p->antecipar();
  ASSERT_TRUE(c.esperar_comecadas(1));
  auto resposta = std::async(std::launch::async, [p, &c] {
    c.pedir();
    return p->pedir();
  });
  c.liberar(1);
  ASSERT_EQ(resposta.wait_for(teste::PRAZO), std::future_status::ready) << "the ask never got an answer";
  EXPECT_EQ(resposta.get(), execucao(1));
  EXPECT_EQ(c.no_pedido(), std::vector<bool>{false});
}

// Which asks get the early run's answer and which run anew, in order of the calls.
TEST(PreparoAntecipado, SoOPrimeiroPedidoDepoisDeAnteciparLevaAExecucaoAntecipada) {
  struct Caso {
    const char* nome;
    std::vector<char> passos;  // 'a' antecipar, 'p' pedir
    std::vector<app::Resposta> respostas;
    std::vector<bool> no_pedido;  // each run's: on an ask's thread
  };
  const Caso casos[] = {
      {"antecipada, pronta antes do pedido", {'a', 'p'}, {execucao(1)}, {false}},
      {"o segundo pedido roda de novo", {'a', 'p', 'p'}, {execucao(1), execucao(2)}, {false, true}},
      {"antecipar duas vezes roda uma", {'a', 'a', 'p'}, {execucao(1)}, {false}},
      {"sem antecipar, o pedido roda", {'p'}, {execucao(1)}, {true}},
      // A page loaded again after its check, or an update check after it, starts nothing.
      {"antecipar depois do pedido não roda", {'p', 'a', 'p'}, {execucao(1), execucao(2)}, {true, true}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Conferencia c;
    c.liberar(100);
    app::PreparoAntecipado p(c.preparo());
    std::vector<app::Resposta> respostas;
    std::size_t antecipadas = 0;
    for (char passo : caso.passos) {
      if (passo == 'a') {
        p.antecipar();
        // The early run has begun before the page asks (the first one only ever runs).
        if (antecipadas++ == 0 && c.depois_do_pedido().empty()) {
          ASSERT_TRUE(c.esperar_comecadas(1));
        }
        continue;
      }
      c.pedir();
      respostas.push_back(p.pedir());
    }
    EXPECT_EQ(respostas, caso.respostas);
    EXPECT_EQ(c.no_pedido(), caso.no_pedido);
  }
}

// An early run that throws reaches the ask as a direct run's exception would, so the command
// table answers the row's own fallback; the next ask runs anew.
TEST(PreparoAntecipado, FalhaDaExecucaoAntecipadaChegaAoPedido) {
  Conferencia c;
  c.lancar_na(1);
  c.liberar(100);
  app::PreparoAntecipado p(c.preparo());
  p.antecipar();
  EXPECT_THROW(p.pedir(), std::runtime_error);
  EXPECT_EQ(p.pedir(), execucao(2));
}

// Through the command table: the start-up check that finds no release (or no answer) starts
// the early run, and preparar_cliente then answers with it; a release found, or a check the
// player asked for, starts none.
class PreparoPelaTabela : public testes::ComAtualizacao {};

TEST_F(PreparoPelaTabela, VerificacaoSemLancamentoAntecipaAConferenciaDoCliente) {
  struct Caso {
    comum::json roteiro;
    const char* corpo;
    bool antecipa;
  };
  const Caso casos[] = {
      {{{"versao", "1.20.0"}}, "{}", true},
      {{{"versao", "1.20.1"}, {"fora", {"api", "site"}}}, "{}", true},
      {{{"versao", "1.20.1"}}, "{}", false},
      {{{"versao", "1.20.0"}}, R"({"manual":true})", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.roteiro.dump() + " " + caso.corpo);
    publicar(caso.roteiro);
    Conferencia c;
    c.liberar(100);
    app::ContextoDeComandos ctx;
    ctx.limpar_antes_de_sair = [] {};
    ctx.preparo_do_cliente = std::make_shared<app::PreparoAntecipado>(c.preparo());
    testing::internal::CaptureStderr();
    (void)teste::chamar(ctx, "verificar_atualizacao", caso.corpo);
    (void)testing::internal::GetCapturedStderr();
    if (caso.antecipa) {
      ASSERT_TRUE(c.esperar_comecadas(1));
    }
    c.pedir();
    EXPECT_EQ(teste::chamar(ctx, "preparar_cliente", "{}"), execucao(1));
    EXPECT_EQ(c.depois_do_pedido(), std::vector<bool>{!caso.antecipa});
  }
}
