#include "comum/limite.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "testes/espera.hpp"

namespace {

// Runs N jobs through the queue, each held at a gate: the queue runs LIMITE and keeps the rest
// waiting, then runs them all once the gate opens, dropping what a job throws. The state is
// shared with the jobs, so one still running after a failed wait frees nothing.
TEST(Limite, FilaRodaNoMaximoNEGuardaOResto) {
  constexpr int LIMITE = 3, N = 20;
  struct Estado {
    comum::FilaLimitada fila{LIMITE};
    std::atomic<int> dentro = 0, maximo = 0, feitos = 0;
    teste::Sinal chegaram{LIMITE}, portao, fim{N};
  };
  auto e = std::make_shared<Estado>();
  for (int i = 0; i < N; ++i)
    e->fila.executar([e, i] {
      const int agora = ++e->dentro;
      for (int m = e->maximo; agora > m && !e->maximo.compare_exchange_weak(m, agora);) {}
      e->chegaram.contar();
      const bool aberto = e->portao.esperar();
      --e->dentro;
      ++e->feitos;
      e->fim.contar();
      if (!aberto || i % 2) throw std::runtime_error("falha de um trabalho");
    });
  ASSERT_TRUE(e->chegaram.esperar()) << "os primeiros trabalhos não começaram";
  EXPECT_EQ(e->fila.esperando(), static_cast<std::size_t>(N - LIMITE));
  e->portao.contar();
  ASSERT_TRUE(e->fim.esperar()) << e->feitos << " de " << N << " trabalhos feitos";
  EXPECT_EQ(e->maximo, LIMITE);
  EXPECT_EQ(e->fila.esperando(), 0u);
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
    if (i == 6000) {
      a.reset();  // lets the thread end before the test does
      FAIL() << "o terceiro não chegou a esperar";
    }
    std::unique_lock l(m);
    cv.wait_for(l, std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(entrou.esperar(std::chrono::milliseconds(0)));
  a.reset();
  EXPECT_TRUE(entrou.esperar()) << "o terceiro não teve sua vez";
  EXPECT_EQ(turnos.esperando(), 0u);
}

}  // namespace
