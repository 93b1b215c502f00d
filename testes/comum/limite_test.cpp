#include "comum/limite.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "testes/espera.hpp"

namespace {

// Runs `n` jobs through the queue, each held at a gate; the queue must run `limite` and keep
// the rest waiting, then run them all once the gate opens, dropping what a job throws.
TEST(Limite, FilaRodaNoMaximoNEGuardaOResto) {
  constexpr int LIMITE = 3, N = 20;
  comum::FilaLimitada fila(LIMITE);
  std::atomic<int> dentro = 0, maximo = 0, feitos = 0;
  teste::Sinal chegaram(LIMITE), portao, fim(N);
  for (int i = 0; i < N; ++i)
    fila.executar([&, i] {
      const int agora = ++dentro;
      for (int m = maximo; agora > m && !maximo.compare_exchange_weak(m, agora);) {}
      chegaram.contar();
      const bool aberto = portao.esperar();
      --dentro;
      ++feitos;
      fim.contar();
      if (!aberto || i % 2) throw std::runtime_error("falha de um trabalho");
    });
  ASSERT_TRUE(chegaram.esperar()) << "os primeiros trabalhos não começaram";
  EXPECT_EQ(fila.esperando(), static_cast<std::size_t>(N - LIMITE));
  portao.contar();
  ASSERT_TRUE(fim.esperar()) << feitos << " de " << N << " trabalhos feitos";
  EXPECT_EQ(maximo, LIMITE);
  EXPECT_EQ(fila.esperando(), 0u);
}

TEST(Limite, TurnosBloqueiamQuemPassaDoMaximo) {
  comum::Turnos turnos(2);
  std::optional<comum::Turnos::Vez> a, b;
  a.emplace(turnos);
  b.emplace(turnos);
  teste::Sinal entrou;
  std::jthread terceiro([&] {
    const auto vez = turnos.vez();
    entrou.contar();
  });
  // The third caller waits for a turn until one of the two is given back.
  std::mutex m;
  std::condition_variable cv;
  for (int i = 0; turnos.esperando() != 1; ++i) {
    std::unique_lock l(m);
    ASSERT_LT(i, 6000) << "o terceiro não chegou a esperar";
    cv.wait_for(l, std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(entrou.esperar(std::chrono::milliseconds(0)));
  a.reset();
  ASSERT_TRUE(entrou.esperar()) << "o terceiro não teve sua vez";
  EXPECT_EQ(turnos.esperando(), 0u);
}

}  // namespace
