#pragma once
// "At most N at once", in the two forms the launcher needs: turns a thread blocks for, when the
// caller already holds a thread of its own, and a queue that holds no thread while it waits,
// when many calls arrive together.
#include <cstddef>
#include <deque>
#include <mutex>
#include <semaphore>

#include "comum/execucao.hpp"

namespace comum {

// At most `n` turns held at once; `vez()` blocks until one is free.
class Turnos {
 public:
  explicit Turnos(std::ptrdiff_t n) : livres_(n) {}
  Turnos(const Turnos&) = delete;
  Turnos& operator=(const Turnos&) = delete;

  // A turn, given back when the value ends.
  class Vez {
   public:
    explicit Vez(Turnos& t);
    Vez(const Vez&) = delete;
    Vez& operator=(const Vez&) = delete;
    ~Vez() { t_.livres_.release(); }

   private:
    Turnos& t_;
  };

  Vez vez() { return Vez(*this); }
  // Callers blocked for a turn now.
  std::size_t esperando() const;

 private:
  std::counting_semaphore<> livres_;
  mutable std::mutex trava_;
  std::size_t esperando_ = 0;
};

// Runs work on the blocking pool, at most `n` at once; the others wait in the queue, holding no
// thread, and each of the running ones goes on with the queue before it gives its thread back.
// An exception escaping a job is dropped.
class FilaLimitada {
 public:
  explicit FilaLimitada(std::ptrdiff_t n) : maximo_(n) {}
  FilaLimitada(const FilaLimitada&) = delete;
  FilaLimitada& operator=(const FilaLimitada&) = delete;

  void executar(Trabalho trabalho);
  // Jobs waiting in the queue (not the running ones).
  std::size_t esperando() const;

 private:
  const std::ptrdiff_t maximo_;
  mutable std::mutex trava_;
  std::deque<Trabalho> fila_;
  std::ptrdiff_t rodando_ = 0;
};

}  // namespace comum
