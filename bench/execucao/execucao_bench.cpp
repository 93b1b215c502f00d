// The blocking pool's hand-off cost, side by side with the standard library doing the same job:
// a thread of our own per job (std::async with launch::async).
#include <benchmark/benchmark.h>

#include <future>
#include <latch>

#include "bench/principal_benchmark.hpp"
#include "comum/execucao.hpp"

namespace {

template <void (*Enviar)(comum::Trabalho)>
void pool(benchmark::State& s) {
  const auto n = static_cast<int>(s.range(0));
  for (auto _ : s) {
    std::latch fim(n);
    for (int i = 0; i < n; ++i) Enviar([&] { fim.count_down(); });
    fim.wait();
  }
  s.SetItemsProcessed(s.iterations() * n);
}

void std_async(benchmark::State& s) {
  const auto n = static_cast<int>(s.range(0));
  std::vector<std::future<void>> f(static_cast<std::size_t>(n));
  for (auto _ : s) {
    for (auto& x : f) x = std::async(std::launch::async, [] {});
    for (auto& x : f) x.get();
  }
  s.SetItemsProcessed(s.iterations() * n);
}

BENCHMARK(pool<comum::executar_bloqueante>)->Name("executar_bloqueante")->Arg(1)->Arg(64);
BENCHMARK(std_async)->Name("std_async_referencia")->Arg(1)->Arg(64);

}  // namespace

QUORVEL_BENCHMARK_MAIN()
