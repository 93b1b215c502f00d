// Converting a generated pack of the newest naming (every table texture, 512 x 512 noise,
// several hundred MB; then 16 x 16) from its file and from its bytes in memory, each in a
// child process for its own peak memory, next
// to `unzip` of the same pack plus `zip -r` of the converted files at the same deflate level.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "comum/arquivos.hpp"
#include "gerador.hpp"

namespace fs = std::filesystem;

namespace {

struct Medida {
  double segundos;
  long kib;  // peak resident set of the child
};

Medida no_filho(const std::function<int()>& corpo) {
  std::fflush(stdout);  // else the child prints the parent's buffer again
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) std::_Exit(corpo());
  int status = 0;
  rusage uso{};
  ::wait4(pid, &status, 0, &uso);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "  (o filho falhou: %d)\n", status);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), uso.ru_maxrss};
}

Medida comando(const std::string& c) {
  return no_filho([&] { return ::execl("/bin/sh", "sh", "-c", c.c_str(), nullptr) == -1 ? 127 : 0; });
}

// Noise: PNG cannot shrink it, as with detailed high-resolution art.
std::string ruido(std::uint32_t lado, std::uint64_t semente) {
  std::uint64_t x = semente * 0x9E3779B97F4A7C15ull + 1;
  return *texturas::codificar_png(gerador::imagem(lado, lado, [&](auto, auto) -> std::array<std::uint8_t, 4> {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x >> 16), 255};
  }));
}

void medir(const fs::path& pasta, std::uint32_t lado) {
  std::printf("== %u x %u\n", lado, lado);
  auto fonte = pasta / ("fonte-" + std::to_string(lado) + ".zip");
  // Made in a child, so the measured children below do not share its memory.
  no_filho([&] {
    auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 1);
    std::uint64_t s = 0, total = 0;
    for (auto& [n, d] : e)
      if (n.ends_with(".png")) d = ruido(lado, ++s), total += d.size();
    e.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Banco de teste")"));
    std::printf("pacote: %zu entradas, %.1f MB de PNG\n", e.size(), total / 1e6);
    std::fflush(stdout);
    return comum::gravar_arquivo(fonte, gerador::zip(e)) ? 0 : 1;
  });
  std::printf("zip do pacote: %.1f MB\n", fs::file_size(fonte) / 1e6);
  auto saida = pasta / ("convertido-" + std::to_string(lado) + ".zip");
  for (int nivel : {1, 6}) {
    auto m = no_filho([&] {
      texturas::Limites l;
      l.nivel_deflate = nivel;
      auto r = texturas::converter_arquivo(fonte, "banco.zip", l);
      if (!r) return std::fprintf(stderr, "%s\n", r.error().c_str()), 1;
      return comum::gravar_arquivo(saida, r->bytes) ? 0 : 1;
    });
    std::printf("converter_arquivo, deflate %d: %.2f s, pico %.0f MB, saída %.1f MB\n", nivel, m.segundos, m.kib / 1024.0,
                fs::file_size(saida) / 1e6);
  }
  // The import's road: the pack's bytes are in memory already, and stay there.
  auto m = no_filho([&] {
    auto bytes = comum::ler_arquivo(fonte);
    if (!bytes) return 1;
    auto r = texturas::converter_pacote(*bytes, "banco.zip");
    if (!r) return std::fprintf(stderr, "%s\n", r.error().c_str()), 1;
    return comum::gravar_arquivo(saida, r->bytes) ? 0 : 1;
  });
  std::printf("converter_pacote (pacote na memória), deflate 1: %.2f s, pico %.0f MB\n", m.segundos, m.kib / 1024.0);
  auto tu = pasta / "unzip", tz = pasta / "saida";
  fs::remove_all(tu), fs::remove_all(tz);
  (void)comando("unzip -q '" + saida.string() + "' -d '" + tz.string() + "'");
  auto u = comando("unzip -q '" + fonte.string() + "' -d '" + tu.string() + "'");
  auto z = comando("cd '" + tz.string() + "' && zip -q -r -1 ../ref.zip .");
  std::printf("unzip do pacote: %.2f s, pico %.0f MB; zip -r -1 da saída: %.2f s, pico %.0f MB; juntos %.2f s\n",
              u.segundos, u.kib / 1024.0, z.segundos, z.kib / 1024.0, u.segundos + z.segundos);
  fs::remove_all(tu), fs::remove_all(tz), fs::remove(pasta / "ref.zip");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-texturas";
  fs::create_directories(pasta);
  medir(pasta, 512);
  medir(pasta, 16);
  fs::remove_all(pasta);
}
