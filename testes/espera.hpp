#pragma once
// Bounded waits for the native tests: a wait that ends by its bound fails the test naming what
// it waited for, instead of holding the binary until ctest's time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace teste {

// Far past a loaded machine's slowest step, far below ctest's time-out.
inline constexpr std::chrono::seconds PRAZO{60};
// A whole install of the client against the fake vendor is many steps: under AddressSanitizer
// beside other work the install tests took up to 150 s (8 s in the normal build).
inline constexpr std::chrono::seconds PRAZO_DE_INSTALACAO{300};

// A latch whose waits have a bound: `esperar` is true once `contar` has been called `n` times.
class Sinal {
 public:
  explicit Sinal(std::ptrdiff_t n = 1) : faltam_(n) {}
  void contar() {
    std::lock_guard l(m_);
    if (faltam_ > 0 && --faltam_ == 0) cv_.notify_all();
  }
  [[nodiscard]] bool esperar(std::chrono::milliseconds prazo = PRAZO) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, prazo, [&] { return faltam_ == 0; });
  }
  // Counts, then waits for the others (std::latch::arrive_and_wait with a bound).
  [[nodiscard]] bool chegar_e_esperar() {
    contar();
    return esperar();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::ptrdiff_t faltam_;
};

// Waits under `m` on `cv` for `pronto`; a wait that reaches PRAZO fails the test with `o_que`.
template <typename Pronto>
bool esperar_ate(std::unique_lock<std::mutex>& l, std::condition_variable& cv, Pronto pronto,
                 const std::string& o_que) {
  if (cv.wait_for(l, PRAZO, pronto)) return true;
  ADD_FAILURE() << "esperou " << PRAZO.count() << " s sem " << o_que;
  return false;
}

// For what no event announces (a file another process writes, a child process ending, a
// socket the kernel hands over): checks `pronto` every `passo` until it holds or `prazo` has
// passed, then once more, so a wait that reaches its bound still sees the last state.
template <typename Pronto>
[[nodiscard]] bool esperar_que(Pronto pronto, std::chrono::milliseconds prazo = PRAZO,
                               std::chrono::milliseconds passo = std::chrono::milliseconds(10)) {
  for (const auto fim = std::chrono::steady_clock::now() + prazo; std::chrono::steady_clock::now() < fim;) {
    if (pronto()) return true;
    std::this_thread::sleep_for(passo);
  }
  return pronto();
}

}  // namespace teste
