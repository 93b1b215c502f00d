#pragma once
// One command call through the real table, waiting for its one answer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/despachante.hpp"
#include "testes/espera.hpp"

namespace teste {

// Keeps the first answer; `esperar` waits for it up to teste::PRAZO, then fails the test and
// gives a rejection naming the wait, so a hung handler is a failure instead of ctest's time-out.
class Resolvedor : public casca::Resolvedor {
 public:
  void json(std::string t) override { guardar({app::Resposta::Tipo::json, std::move(t)}); }
  void bytes(std::string d) override { guardar({app::Resposta::Tipo::bytes, std::move(d)}); }
  void rejeitar(std::string t) override { guardar({app::Resposta::Tipo::rejeicao, std::move(t)}); }
  app::Resposta esperar(const std::string& o_que = "a resposta do comando") {
    std::unique_lock l(m_);
    if (!esperar_ate(
            l, cv_, [&] { return r_.has_value(); }, o_que))
      return app::Resposta::erro("sem " + o_que);
    return *r_;
  }
  // The answer, if it arrives within `prazo`.
  std::optional<app::Resposta> esperar_por(std::chrono::milliseconds prazo) {
    std::unique_lock l(m_);
    cv_.wait_for(l, prazo, [&] { return r_.has_value(); });
    return r_;
  }
  bool respondido() {
    std::lock_guard l(m_);
    return r_.has_value();
  }

 private:
  void guardar(app::Resposta r) {
    std::lock_guard l(m_);
    if (!r_) r_ = std::move(r);
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<app::Resposta> r_;
};

inline app::Resposta chamar(app::ContextoDeComandos& ctx, const std::string& comando, const std::string& corpo) {
  auto r = std::make_shared<Resolvedor>();
  EXPECT_TRUE(
      app::despachar_comando({.comando = comando, .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r, ctx));
  return r->esperar("a resposta de " + comando);
}

}  // namespace teste
