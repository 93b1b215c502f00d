#include "comum/execucao.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "comum/threads.hpp"

namespace comum {
namespace {

using namespace std::chrono_literals;

// Idle blocking threads wait this long for more work before they end.
constexpr auto OCIOSIDADE_BLOQUEANTE = 10s;
// Far above what the launcher ever runs at once; beyond it jobs wait in the queue.
constexpr std::size_t LIMITE_BLOQUEANTE = 512;

void rodar(Trabalho& t) noexcept {
  try {
    t();
  } catch (...) {}
}

class PoolBloqueante {
 public:
  void enviar(Trabalho t) {
    std::lock_guard l(m_);
    fila_.push_back(std::move(t));
    if (fila_.size() <= ociosas_) {
      cv_.notify_one();
    } else if (vivas_ < LIMITE_BLOQUEANTE) {
      ++vivas_;
      iniciar_thread_solta([this] { laco(); });
    }
  }

 private:
  void laco() {
    std::unique_lock l(m_);
    for (;;) {
      while (fila_.empty()) {
        ++ociosas_;
        bool chegou = cv_.wait_for(l, OCIOSIDADE_BLOQUEANTE, [&] { return !fila_.empty(); });
        --ociosas_;
        if (!chegou) {
          --vivas_;
          return;
        }
      }
      Trabalho t = std::move(fila_.front());
      fila_.pop_front();
      l.unlock();
      rodar(t);
      l.lock();
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Trabalho> fila_;
  std::size_t ociosas_ = 0;
  std::size_t vivas_ = 0;
};

// Never destroyed: detached threads may still use it while the process exits.
PoolBloqueante& bloqueante() {
  static auto* p = new PoolBloqueante;
  return *p;
}

}  // namespace

void executar_bloqueante(Trabalho fn) { bloqueante().enviar(std::move(fn)); }

}  // namespace comum
