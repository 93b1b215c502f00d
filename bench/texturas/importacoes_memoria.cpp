// Several pack imports sent at once through the real dispatcher, each with a raw body the way
// the shell hands it over (a fresh copy, read for the call and handed to the dispatcher), and
// the process's peak memory until every import has answered, and when each was answered. The
// bench itself holds one body. Built with the tests (it holds the imports at their turn until
// the last is sent, through the test builds' hook).
//   build/bench/texturas/bench_importacoes_memoria [MiB per body] [imports] [folder]
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/despachante.hpp"
#include "comum/inicio.hpp"
#include "pasta_de_dados.hpp"
#include "testes/texturas/gerador.hpp"
#include "texturas/importacao.hpp"

namespace fs = std::filesystem;

namespace {

// A line of /proc/self/status in MiB (VmHWM, the peak since the last reset; VmRSS, now).
double memoria_mib(const std::string& campo) {
  std::ifstream f("/proc/self/status");
  std::string linha;
  while (std::getline(f, linha))
    if (linha.starts_with(campo + ":")) return std::strtod(linha.c_str() + campo.size() + 1, nullptr) / 1024.0;
  return 0;
}

// The peak starts again from what the process holds now.
void zerar_pico() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Bytes that do not compress, so the archive is about as large as its entries.
std::string ruido(std::size_t n, std::uint64_t semente) {
  std::string s(n, '\0');
  std::uint64_t x = semente | 1;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::memcpy(s.data() + i, &x, 8);
  }
  return s;
}

struct Respostas {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> textos;
};

class Resolvedor : public casca::Resolvedor {
 public:
  explicit Resolvedor(Respostas& r) : r_(r) {}
  void json(std::string t) override { guardar("pacote " + t.substr(0, 40)); }
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
  void bytes(std::string) override { guardar("bytes"); }
  void rejeitar(std::string t) override { guardar("recusa: " + t); }

 private:
  void guardar(std::string t) {
    char quando[64];
    std::snprintf(quando, sizeof quando, " (%.1f s depois de enviada)",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    t += quando;
    std::lock_guard l(r_.m);
    r_.textos.push_back(std::move(t));
    r_.cv.notify_all();
  }
  Respostas& r_;
};

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int importacoes = argc > 2 ? std::atoi(argv[2]) : 6;
  const fs::path pasta = pasta_de_dados(argc, argv, 3, "bench-importacoes");

  std::string corpo;
  {
    const std::string pedra = gerador::png(16, 16, {9, 9, 9, 255});
    gerador::Entradas e = {{"pack.txt", "Pacote grande\n"}, {"textures/blocks/stone.png", pedra}};
    for (std::size_t i = 0, resta = mib << 20; resta > 0; ++i) {
      const std::size_t n = std::min<std::size_t>(resta, 32u << 20);
      e.emplace_back("textures/blocks/extra_" + std::to_string(i) + ".png", ruido(n, i + 1));
      resta -= n;
    }
    corpo = gerador::zip(e);
  }
  zerar_pico();
  const double antes = memoria_mib("VmRSS");
  std::printf("%d importações de %.0f MiB cada; o banco, com o seu corpo: %.0f MiB\n", importacoes,
              static_cast<double>(corpo.size()) / (1 << 20), antes);

  // Every import taken waits at its turn until the last is sent, so the bodies waiting are all
  // in memory at once (the worst case, whatever the conversions' speed).
  std::mutex m;
  std::condition_variable cv;
  bool enviadas = false;
  texturas::segurar_importacoes([&](texturas::Etapa e) {
    std::unique_lock l(m);
    if (e == texturas::Etapa::vez) cv.wait(l, [&] { return enviadas; });
  });
  app::ContextoDeComandos ctx;
  Respostas respostas;
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < importacoes; ++i) {
    casca::Invocacao inv{"importar_textura",
                         "principal",
                         corpo,
                         {{"content-type", "application/octet-stream"}, {"x-nome", "Grande.zip"}}};
    const auto t0 = std::chrono::steady_clock::now();
    app::despachar_comando(std::move(inv), std::make_shared<Resolvedor>(respostas), ctx);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("  %d.ª enviada em %.1f s; o despacho levou %.3f s\n", i + 1,
                std::chrono::duration<double>(t1 - inicio).count(), std::chrono::duration<double>(t1 - t0).count());
  }
  {
    std::lock_guard l(m);
    enviadas = true;
  }
  cv.notify_all();
  {
    std::unique_lock l(respostas.m);
    respostas.cv.wait(l, [&] { return static_cast<int>(respostas.textos.size()) == importacoes; });
    for (auto& t : respostas.textos) std::printf("  %s\n", t.c_str());
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const double pico = memoria_mib("VmHWM");
  std::printf("pico da memória: %.0f MiB (%.0f MiB acima do corpo do banco) em %.1f s\n", pico, pico - antes, s);
  fs::remove_all(pasta);
}
