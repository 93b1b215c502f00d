// Converting generated packs of the newest naming, shaped like real ones (grey water strips,
// clock and compass frame files, drawn, pixel-scaled and smoothly scaled tiles), each run as a
// process of its own, next to `unzip` of the same pack plus `zip -r -1` of the converted files
// and next to the same for only the entries the conversion reads; alternating pairs, the
// median ratios printed. Then every table texture as 512 x 512 and 16 x 16 noise, from its file
// and from its bytes in memory, each in a child process for its own peak memory.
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
#include <string_view>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "testes/texturas/gerador.hpp"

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

using Pixel = std::array<std::uint8_t, 4>;

std::uint64_t misturar(std::uint64_t v) {
  v ^= v >> 33, v *= 0xff51afd7ed558ccdull, v ^= v >> 33, v *= 0xc4ceb9fe1a85ec53ull;
  return v ^ (v >> 33);
}

// A tile as artists draw them: one hue in three or four shades laid in small patches, a few
// pixels of an accent, some of it transparent; grey (water, for the biome tint) when asked.
Pixel tom(std::uint64_t semente, std::uint32_t x, std::uint32_t y, bool cinza) {
  const std::uint64_t base = misturar(semente);
  int r = static_cast<int>(base & 0xFF), g = static_cast<int>(base >> 8 & 0xFF),
      b = static_cast<int>(base >> 16 & 0xFF);
  if (cinza) g = b = r = 96 + r / 2;
  const bool vazado = !cinza && (base >> 24 & 1);
  const std::uint64_t v = misturar(semente * 1000003 + (y / 2) * 4099 + x / 2 + (misturar(x * 31 + y) & 1));
  if (vazado && v % 7 == 0) return {0, 0, 0, 0};
  if (v % 23 == 0)
    return {static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(255 - g), static_cast<std::uint8_t>(255 - b),
            255};
  const int t = static_cast<int>(v % 4) * 18 - 27;
  auto c = [&](int x0) { return static_cast<std::uint8_t>(std::clamp(x0 + t, 0, 255)); };
  return {c(r), c(g), c(b), 255};
}

// How a pack's tiles reach their size: drawn at it, a 16x drawing scaled by whole pixels, or a
// 16x drawing scaled smoothly (the gradients of "HD" packs, which PNG compresses least).
enum class Estilo { Desenhado, Pontos, Suave };

// Saved at libpng's defaults, as drawing programs save them (whatever the converter's own
// encoder does).
std::string arte(std::uint32_t lado, std::uint32_t altura, std::uint64_t semente, Estilo estilo, bool cinza = false) {
  const std::uint32_t escala = estilo == Estilo::Desenhado ? 1 : std::max(1u, lado / 16);
  auto px = [&](std::uint32_t x, std::uint32_t y) -> Pixel {
    if (estilo != Estilo::Suave) return tom(semente, x / escala, y / escala, cinza);
    // Bilinear between the centres of the drawing's pixels, with the slight noise of scaled art.
    const double fx = (x + 0.5) / escala - 0.5, fy = (y + 0.5) / escala - 0.5;
    const auto x0 = static_cast<std::uint32_t>(std::max(0.0, fx)), y0 = static_cast<std::uint32_t>(std::max(0.0, fy));
    const std::uint32_t x1 = std::min(x0 + 1, lado / escala - 1), y1 = std::min(y0 + 1, altura / escala - 1);
    const double ax = std::clamp(fx - x0, 0.0, 1.0), ay = std::clamp(fy - y0, 0.0, 1.0);
    const Pixel a = tom(semente, x0, y0, cinza), b = tom(semente, x1, y0, cinza), c = tom(semente, x0, y1, cinza),
                d = tom(semente, x1, y1, cinza);
    const std::uint64_t ruido = misturar(semente ^ (std::uint64_t{y} << 32 | x));
    Pixel p;
    for (int k = 0; k < 4; ++k) {
      const double v = (a[k] * (1 - ax) + b[k] * ax) * (1 - ay) + (c[k] * (1 - ax) + d[k] * ax) * ay;
      const int tremor = k == 3 || cinza ? 0 : static_cast<int>(ruido >> (8 * k) & 7) - 3;
      p[k] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(v + 0.5) + tremor, 0, 255));
    }
    return p;
  };
  std::vector<std::vector<std::uint8_t>> linhas(altura);
  for (std::uint32_t y = 0; y < altura; ++y)
    for (std::uint32_t x = 0; x < lado; ++x) {
      auto p = px(x, y);
      linhas[y].insert(linhas[y].end(), p.begin(), p.end());
    }
  return gerador::png_bruto(lado, altura, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, linhas);
}

double mediana(std::vector<double> v) {
  std::ranges::sort(v);
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A ratio's median with its spread over the pairs.
std::string com_faixa(const std::vector<double>& v) {
  char t[48];
  std::snprintf(t, sizeof t, "%.2f (%.2f a %.2f)", mediana(v), *std::ranges::min_element(v),
                *std::ranges::max_element(v));
  return t;
}

Medida programa(const std::vector<std::string>& argv) {
  return no_filho([&] {
    std::vector<char*> a;
    for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    ::execv(a[0], a.data());
    return 127;
  });
}

struct Forma {
  const char* nome;
  std::uint32_t lado;
  Estilo estilo;
};

// A modern pack of about 3,300 files as real ones are: the table textures, grey water in
// strips of 32 frames, the clock and the compass as 64 and 32 frame files, the later blocks
// and items no table names and their models. `lidas` gets a pack of only the entries the
// conversion reads: all but those last ones and the sound.
void gerar_arte(const fs::path& fonte, const fs::path& lidas, const Forma& f) {
  auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 1);
  std::erase_if(e,
                [](auto& x) { return x.first.ends_with("/item/clock.png") || x.first.ends_with("/item/compass.png"); });
  const std::string base = "assets/minecraft/textures/";
  std::uint64_t s = 0;
  for (auto& [n, d] : e) {
    if (!n.ends_with(".png")) continue;
    const bool agua = n == base + "block/water_still.png" || n == base + "block/water_flow.png";
    d = arte(f.lado, agua ? f.lado * 32 : f.lado, ++s, f.estilo, agua);
  }
  for (auto agua : {"water_still", "water_flow"})
    e.emplace_back(base + "block/" + agua + ".png.mcmeta", R"({"animation":{"frametime":2}})");
  for (auto [item, quadros] : {std::pair{"clock", 64}, {"compass", 32}})
    for (int q = 0; q < quadros; ++q) {
      char num[12];
      std::snprintf(num, sizeof num, "%02d", q);
      e.emplace_back(base + "item/" + item + "_" + num + ".png", arte(f.lado, f.lado, ++s, f.estilo));
    }
  for (int i = 0; e.size() < 3'299 - 2; ++i) {
    const std::string id = std::to_string(i);
    if (i % 3 == 2)
      e.emplace_back("assets/minecraft/models/block/extra_" + id + ".json",
                     R"({"parent":"block/cube_all","textures":{"all":"block/extra_)" + id + R"("}})");
    else
      e.emplace_back(base + (i % 3 ? "item/" : "block/") + "extra_" + id + ".png", arte(f.lado, f.lado, ++s, f.estilo));
  }
  e.emplace_back("pack.png", arte(64, 64, ++s, Estilo::Desenhado));
  e.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Banco de arte")"));
  if (!comum::gravar_arquivo(fonte, gerador::zip(e, 6))) std::fprintf(stderr, "  (não gravou %s)\n", fonte.c_str());
  std::erase_if(e, [](auto& x) { return x.first.contains("/extra_") || x.first.ends_with(".ogg"); });
  if (!comum::gravar_arquivo(lidas, gerador::zip(e, 6))) std::fprintf(stderr, "  (não gravou %s)\n", lidas.c_str());
}

// Each pair runs the conversion (this program again, a process of its own), `unzip` of the
// whole pack plus `zip -r -1` of the converted files, and `unzip` of a pack of only the entries
// the conversion reads plus the same `zip`; the order turns each pair.
void medir_arte(const fs::path& pasta, const Forma& f, int pares) {
  auto fonte = pasta / "arte.zip", saida = pasta / "arte-convertido.zip";
  auto lidas = pasta / "arte-lidas.zip";
  no_filho([&] { return gerar_arte(fonte, lidas, f), 0; });  // its pixels are not kept here
  auto entradas = [](const fs::path& z) {
    auto l = comum::zip::Leitor::abrir_arquivo(z);
    return static_cast<std::size_t>(l ? l->quantidade() : 0);
  };
  const std::string eu = fs::read_symlink("/proc/self/exe");
  auto nosso = [&] { return programa({eu, "--converter", fonte, saida}); };
  (void)nosso();
  auto tu = pasta / "unzip-arte", tz = pasta / "saida-arte", ref = pasta / "ref.zip";
  fs::remove_all(tz);
  (void)programa({"/usr/bin/unzip", "-q", saida, "-d", tz});
  auto rezipar = [&] {
    return programa({"/bin/sh", "-c", "cd '" + tz.string() + "' && exec zip -q -r -1 ../ref.zip ."});
  };
  auto inteiro = [&] {
    fs::remove_all(tu), fs::remove(ref);
    return programa({"/usr/bin/unzip", "-q", fonte, "-d", tu}).segundos + rezipar().segundos;
  };
  auto so_lidas = [&] {
    fs::remove_all(tu), fs::remove(ref);
    return programa({"/usr/bin/unzip", "-q", lidas, "-d", tu}).segundos + rezipar().segundos;
  };
  std::vector<double> nossos, inteiros, parciais, r_inteiro, r_lidas;
  for (int i = 0; i < pares; ++i) {
    double a = 0, b = 0, c = 0;
    switch (i % 3) {
      case 0: a = nosso().segundos, b = inteiro(), c = so_lidas(); break;
      case 1: b = inteiro(), c = so_lidas(), a = nosso().segundos; break;
      default: c = so_lidas(), a = nosso().segundos, b = inteiro(); break;
    }
    nossos.push_back(a * 1e3), inteiros.push_back(b * 1e3), parciais.push_back(c * 1e3);
    r_inteiro.push_back(a / b), r_lidas.push_back(a / c);
  }
  std::printf(
      "%s: %.1f MB, %zu de %zu entradas lidas, %d pares; converter_arquivo %.0f ms, unzip + zip -r -1 %.0f ms, "
      "só das lidas %.0f ms (medianas); razão nosso/referência %s, nosso/só as lidas %s\n",
      f.nome, fs::file_size(fonte) / 1e6, entradas(lidas), entradas(fonte), pares, mediana(nossos), mediana(inteiros),
      mediana(parciais), com_faixa(r_inteiro).c_str(), com_faixa(r_lidas).c_str());
  std::fflush(stdout);
  fs::remove_all(tu), fs::remove_all(tz), fs::remove(ref), fs::remove(fonte), fs::remove(lidas), fs::remove(saida);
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
  comum::iniciar_processo();
  if (argc == 4 && std::string_view(argv[1]) == "--converter") {
    auto r = texturas::converter_arquivo(argv[2], "arte.zip");
    if (!r) return std::fprintf(stderr, "%s\n", r.error().c_str()), 1;
    return comum::gravar_arquivo(argv[3], r->bytes) ? 0 : 1;
  }
  fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-texturas";
  fs::create_directories(pasta);
  const std::string o_que = argc > 2 ? argv[2] : "tudo";
  if (o_que != "ruido")
    for (const Forma& f : {Forma{"arte 16x", 16, Estilo::Desenhado}, Forma{"arte 32x", 32, Estilo::Desenhado},
                           Forma{"64x por pontos", 64, Estilo::Pontos}, Forma{"HD 64x suave", 64, Estilo::Suave}})
      medir_arte(pasta, f, 7);
  if (o_que != "arte") {
    medir(pasta, 512);
    medir(pasta, 16);
  }
  fs::remove_all(pasta);
}
