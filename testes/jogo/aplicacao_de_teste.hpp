#pragma once
// An application that records what the launch asked of it and lets a test wait for the
// game's end. Like the real shell, it has a main thread of its own: posted work runs there in
// order, and a caller that waits for it (the tray tooltip) waits until it has run.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sistema/aplicacao.hpp"

namespace testes {

class AplicacaoDeTeste final : public sistema::Aplicacao {
 public:
  AplicacaoDeTeste() : principal_([this] { laco(); }) {}
  AplicacaoDeTeste(const AplicacaoDeTeste&) = delete;
  AplicacaoDeTeste& operator=(const AplicacaoDeTeste&) = delete;
  ~AplicacaoDeTeste() override {
    soltar_esperas();
    {
      std::lock_guard l(m_);
      fim_ = true;
    }
    cv_.notify_all();
    principal_.join();
  }

  bool emitir(const std::string& evento, const std::string& payload) override {
    return executar_na_principal([this, evento, payload] {
      std::lock_guard l(m_);
      eventos.emplace_back(evento, payload);
      cv_.notify_all();
    });
  }
  void mostrar_janela_principal() override {
    executar_na_principal([this] {
      std::lock_guard l(m_);
      ++janela_mostrada;
    });
  }
  void definir_dica_bandeja(const std::string& t) override {
    executar_na_principal_e_esperar([this, t] {
      std::lock_guard l(m_);
      dicas.push_back(t);
    });
  }
  bool executar_na_principal(std::function<void()> fn) override {
    {
      std::lock_guard l(m_);
      if (fim_) return false;
      fila_.push_back(std::move(fn));
    }
    cv_.notify_all();
    return true;
  }
  void executar_na_principal_e_esperar(std::function<void()> fn) override {
    if (std::this_thread::get_id() == principal_.get_id()) return fn();
    auto feito = std::make_shared<bool>(false);
    if (!executar_na_principal([this, fn = std::move(fn), feito] {
          fn();
          std::lock_guard l(m_);
          *feito = true;
          cv_.notify_all();
        }))
      return;
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return *feito || soltas_; });
  }

  // Runs fn on the main thread; false when it has not run within `limite` (the main thread hangs).
  bool na_principal(std::function<void()> fn, std::chrono::seconds limite = std::chrono::seconds(30)) {
    auto feito = std::make_shared<bool>(false);
    executar_na_principal([this, fn = std::move(fn), feito] {
      fn();
      std::lock_guard l(m_);
      *feito = true;
      cv_.notify_all();
    });
    std::unique_lock l(m_);
    return cv_.wait_for(l, limite, [&] { return *feito; });
  }
  // Whether posted work is waiting for the main thread.
  bool fila_pendente() {
    std::lock_guard l(m_);
    return !fila_.empty();
  }
  // Lets every caller waiting for the main thread go on, so that a test that found it hung can end.
  void soltar_esperas() {
    {
      std::lock_guard l(m_);
      soltas_ = true;
    }
    cv_.notify_all();
  }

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

 private:
  void laco() {
    std::unique_lock l(m_);
    for (;;) {
      cv_.wait(l, [&] { return fim_ || !fila_.empty(); });
      if (fila_.empty()) return;
      auto fn = std::move(fila_.front());
      fila_.pop_front();
      l.unlock();
      fn();
      l.lock();
    }
  }

  std::deque<std::function<void()>> fila_;
  bool fim_ = false;
  bool soltas_ = false;
  std::thread principal_;
};

}  // namespace testes
