// listar_prints runs on the main thread every time the prints panel opens. The reference is
// the shell pipeline a user would reach for: find's own listing with size and time, sorted
// newest first, cut to 300, on the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/prints.hpp"

namespace {

namespace fs = std::filesystem;
fs::path raiz;
constexpr int ARQUIVOS = 10000;

// Screenshot-like names and sizes, one distinct time each, plus a few entries to skip.
void preparar() {
  raiz = fs::temp_directory_path() / ("q-bench-prints-" + std::to_string(::getpid()));
  fs::path pasta = raiz / "screenshots";
  fs::create_directories(pasta);
  for (int i = 0; i < ARQUIVOS; ++i) {
    fs::path p = pasta / ("2024-01-01_12." + std::to_string(100000 + i) + ".png");
    if (!comum::gravar_arquivo(p, std::string(static_cast<size_t>(100 + i % 900), 'x'))) std::abort();
    timespec t[2] = {{1700000000 + (i * 7919) % ARQUIVOS, 0}, {1700000000 + (i * 7919) % ARQUIVOS, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), t, 0);
  }
  fs::create_directories(pasta / "pasta.png");
  (void)comum::gravar_arquivo(pasta / "notas.txt", "x");
}

void BM_listar_prints(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(jogo::listar_prints(raiz));
}
BENCHMARK(BM_listar_prints)->Unit(benchmark::kMillisecond);

// The whole command's work: the listing and its JSON reply.
void BM_listar_prints_json(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(comum::escrever_json(jogo::para_json(jogo::listar_prints(raiz))));
}
BENCHMARK(BM_listar_prints_json)->Unit(benchmark::kMillisecond);

void BM_find_sort_head_referencia(benchmark::State& s) {
  std::string cmd = "find '" + (raiz / "screenshots").string() +
                    "' -maxdepth 1 -type f -printf '%T@ %s %f\\n' | sort -rn | head -300 > /dev/null";
  for (auto _ : s)
    if (std::system(cmd.c_str()) != 0) s.SkipWithError("find failed");
}
BENCHMARK(BM_find_sort_head_referencia)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  preparar();
  std::cout << "pasta: " << ARQUIVOS << " prints\n";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(raiz);
  return 0;
}
