#pragma once
// An application that records what the launch asked of it and lets a test wait for the
// game's end.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sistema/aplicacao.hpp"

namespace testes {

// Records what the launch asked of the application; waits for the game's end.
class AplicacaoDeTeste final : public sistema::Aplicacao {
 public:
  bool emitir(const std::string& evento, const std::string& payload) override {
    std::lock_guard l(m_);
    eventos.emplace_back(evento, payload);
    cv_.notify_all();
    return true;
  }
  void mostrar_janela_principal() override {
    std::lock_guard l(m_);
    ++janela_mostrada;
  }
  void definir_dica_bandeja(const std::string& t) override {
    std::lock_guard l(m_);
    dicas.push_back(t);
  }
  bool executar_na_principal(std::function<void()> fn) override {
    fn();
    return true;
  }
  void executar_na_principal_e_esperar(std::function<void()> fn) override { fn(); }

  // The payload of jogo-fechou, or "<nada>" after the time limit.
  std::string esperar_fim(std::chrono::seconds limite = std::chrono::seconds(30)) {
    std::unique_lock l(m_);
    cv_.wait_for(l, limite, [&] { return !eventos.empty(); });
    return eventos.empty() ? "<nada>" : eventos.back().second;
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::pair<std::string, std::string>> eventos;
  std::vector<std::string> dicas;
  int janela_mostrada = 0;
};

}  // namespace testes
