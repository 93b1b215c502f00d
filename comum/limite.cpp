/*
 * Turnos makes the calling thread wait on a semaphore, while FilaLimitada stores the job in a
 * deque that its running workers drain.
 */
#include "comum/limite.hpp"

namespace comum {

Turnos::Vez::Vez(Turnos& t) : t_(t) {
  if (t_.livres_.try_acquire()) return;
  {
    std::lock_guard l(t_.trava_);
    ++t_.esperando_;
  }
  t_.livres_.acquire();
  std::lock_guard l(t_.trava_);
  --t_.esperando_;
}

std::size_t Turnos::esperando() const {
  std::lock_guard l(trava_);
  return esperando_;
}

void FilaLimitada::executar(Trabalho trabalho) {
  {
    std::lock_guard l(trava_);
    if (rodando_ >= maximo_) {
      fila_.push_back(std::move(trabalho));
      return;
    }
    ++rodando_;
  }
  executar_bloqueante([this, t = std::move(trabalho)]() mutable {
    for (;;) {
      try {
        t();
      } catch (...) {}
      // One lock covers the empty check and the decrement, so a job arriving meanwhile is either
      // taken here or finds a free slot.
      std::lock_guard l(trava_);
      if (fila_.empty()) {
        --rodando_;
        return;
      }
      t = std::move(fila_.front());
      fila_.pop_front();
    }
  });
}

std::size_t FilaLimitada::esperando() const {
  std::lock_guard l(trava_);
  return fila_.size();
}

}  // namespace comum
