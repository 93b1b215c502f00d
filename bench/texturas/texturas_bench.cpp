// Converting generated packs of the newest naming next to `unzip` of the same pack plus
// `zip -r -1` of the converted files. Packs shaped like real art (thousands of small tiles of
// a few shades each, 16 x 16, 32 x 32 and 64 x 64) in alternating pairs, the median ratio
// printed; then every table texture as 512 x 512 and 16 x 16 noise, from its file and from its
// bytes in memory, each in a child process for its own peak memory.
//   build/bench/texturas/bench_texturas [folder] [arte|ruido|tudo]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// A tile as artists draw them: one hue in three or four shades laid in small patches, a few
// pixels of an accent, some of it transparent.
std::string arte(std::uint32_t lado, std::uint64_t semente) {
  auto h = [](std::uint64_t v) {
    v ^= v >> 33, v *= 0xff51afd7ed558ccdull, v ^= v >> 33, v *= 0xc4ceb9fe1a85ec53ull;
    return v ^ (v >> 33);
  };
  const std::uint64_t base = h(semente);
  const int r = static_cast<int>(base & 0xFF), g = static_cast<int>(base >> 8 & 0xFF),
            b = static_cast<int>(base >> 16 & 0xFF);
  const bool vazado = base >> 24 & 1;
  return *texturas::codificar_png(
      gerador::imagem(lado, lado, [&](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
        const std::uint64_t v = h(semente * 1000003 + (y / 2) * 4099 + x / 2 + (h(x * 31 + y) & 1));
        if (vazado && v % 7 == 0) return {0, 0, 0, 0};
        if (v % 23 == 0)
          return {static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(255 - g),
                  static_cast<std::uint8_t>(255 - b), 255};
        const int tom = static_cast<int>(v % 4) * 18 - 27;
        auto c = [&](int x0) { return static_cast<std::uint8_t>(std::clamp(x0 + tom, 0, 255)); };
        return {c(r), c(g), c(b), 255};
      }));
}

double mediana(std::vector<double> v) {
  std::ranges::sort(v);
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A modern pack of about 3,300 files: the table textures, the later blocks and items no table
// names, their models and a few animation files.
void medir_arte(const fs::path& pasta, std::uint32_t lado, int pares) {
  auto fonte = pasta / ("arte-" + std::to_string(lado) + ".zip");
  no_filho([&] {
    auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 1);
    std::uint64_t s = 0;
    for (auto& [n, d] : e)
      if (n.ends_with(".png")) d = arte(lado, ++s);
    for (int i = 0; e.size() < 3'299 - 2; ++i) {
      const std::string id = std::to_string(i);
      if (i % 3 == 2)
        e.emplace_back("assets/minecraft/models/block/extra_" + id + ".json",
                       R"({"parent":"block/cube_all","textures":{"all":"block/extra_)" + id + R"("}})");
      else
        e.emplace_back("assets/minecraft/textures/" + std::string(i % 3 ? "item/" : "block/") + "extra_" + id + ".png",
                       arte(lado, ++s));
    }
    e.emplace_back("pack.png", arte(64, ++s));
    e.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Banco de arte")"));
    return comum::gravar_arquivo(fonte, gerador::zip(e, 6)) ? 0 : 1;
  });
  auto saida = pasta / ("arte-convertido-" + std::to_string(lado) + ".zip");
  auto nosso = [&] {
    return no_filho([&] {
      auto r = texturas::converter_arquivo(fonte, "arte.zip");
      if (!r) return std::fprintf(stderr, "%s\n", r.error().c_str()), 1;
      return comum::gravar_arquivo(saida, r->bytes) ? 0 : 1;
    });
  };
  (void)nosso();
  auto tu = pasta / "unzip-arte", tz = pasta / "saida-arte";
  fs::remove_all(tz);
  (void)comando("unzip -q '" + saida.string() + "' -d '" + tz.string() + "'");
  auto referencia = [&] {
    fs::remove_all(tu), fs::remove(pasta / "ref.zip");
    return comando("unzip -q '" + fonte.string() + "' -d '" + tu.string() + "' && cd '" + tz.string() +
                   "' && zip -q -r -1 ../ref.zip .");
  };
  std::vector<double> razoes, nossos, refs;
  for (int i = 0; i < pares; ++i) {
    double a, b;
    if (i % 2 == 0) a = nosso().segundos, b = referencia().segundos;
    else b = referencia().segundos, a = nosso().segundos;
    nossos.push_back(a * 1e3), refs.push_back(b * 1e3), razoes.push_back(a / b);
  }
  std::printf(
      "arte %ux%u: %zu bytes, %d pares; converter_arquivo %.0f ms, unzip + zip -r -1 %.0f ms (medianas); "
      "razão nosso/referência %.2f\n",
      lado, lado, static_cast<std::size_t>(fs::file_size(fonte)), pares, mediana(nossos), mediana(refs),
      mediana(razoes));
  std::fflush(stdout);
  fs::remove_all(tu), fs::remove_all(tz), fs::remove(pasta / "ref.zip");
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
    std::printf("converter_arquivo, deflate %d: %.2f s, pico %.0f MB, saída %.1f MB\n", nivel, m.segundos,
                m.kib / 1024.0, fs::file_size(saida) / 1e6);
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
  const std::string o_que = argc > 2 ? argv[2] : "tudo";
  if (o_que != "ruido")
    for (std::uint32_t lado : {16u, 32u, 64u}) medir_arte(pasta, lado, 7);
  if (o_que != "arte") {
    medir(pasta, 512);
    medir(pasta, 16);
  }
  fs::remove_all(pasta);
}
