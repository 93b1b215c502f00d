#include "comum/execucao.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

TEST(Execucao, TarefasRodamForaDaThreadChamadoraEmParalelo) {
  const std::size_t n = comum::trabalhadores_de_tarefa();
  ASSERT_GE(n, 2u);
  // Every worker must hold its task at the same time for the latch to open.
  std::latch juntas(static_cast<std::ptrdiff_t>(n));
  std::latch fim(static_cast<std::ptrdiff_t>(n));
  std::mutex m;
  std::set<std::thread::id> threads;
  for (std::size_t i = 0; i < n; ++i)
    comum::executar_tarefa([&] {
      juntas.arrive_and_wait();
      {
        std::lock_guard l(m);
        threads.insert(std::this_thread::get_id());
      }
      fim.count_down();
    });
  fim.wait();
  EXPECT_EQ(threads.size(), n);
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(Execucao, MuitosTrabalhosBloqueantesProgridemJuntos) {
  // More than any small fixed pool: each job waits for all the others to start.
  constexpr int N = 64;
  std::latch todos(N);
  std::latch fim(N);
  for (int i = 0; i < N; ++i)
    comum::executar_bloqueante([&] {
      todos.arrive_and_wait();
      fim.count_down();
    });
  fim.wait();

  // Blocking work handed over from a task while the task pool is busy elsewhere.
  std::latch da_tarefa(1);
  comum::executar_tarefa([&] { comum::executar_bloqueante([&] { da_tarefa.count_down(); }); });
  da_tarefa.wait();
}

TEST(Execucao, ExcecaoDeUmTrabalhoNaoDerrubaOsPools) {
  const auto n = static_cast<int>(comum::trabalhadores_de_tarefa());
  for (int i = 0; i < n + 1; ++i) {
    comum::executar_tarefa([] { throw std::runtime_error("falha"); });
    comum::executar_bloqueante([] { throw std::runtime_error("falha"); });
  }
  std::latch depois(2 * (n + 1));
  for (int i = 0; i < n + 1; ++i) {
    comum::executar_tarefa([&] { depois.count_down(); });
    comum::executar_bloqueante([&] { depois.count_down(); });
  }
  depois.wait();
}

}  // namespace
