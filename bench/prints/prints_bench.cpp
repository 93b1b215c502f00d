// listar_prints runs on the main thread every time the prints panel opens. The reference is
// the shell pipeline a user would reach for: find's own listing with size and time, sorted
// newest first, cut to 300, on the same folder.
// copiar_print runs in the pool and posts its clipboard step to the main thread: the rows
// BM_copiar_print_* time the whole call and count the step's time as principal_ms (the main
// thread's hold), for a 3840x2160 screenshot and for a 0.8 MiB PNG whose header declares
// 16384x16384; the reference is gdk-pixbuf decoding the same 4K file alone. Needs a display
// (xvfb-run) for the clipboard.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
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

std::string pedaco_png(const char* tipo, const std::string& dados) {
  std::string c;
  const auto be32 = [&c](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) c.push_back(static_cast<char>(v >> (8 * i)));
  };
  be32(static_cast<std::uint32_t>(dados.size()));
  const std::string corpo = tipo + dados;
  c += corpo;
  be32(static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(corpo.data()), corpo.size())));
  return c;
}

// An 8-bit RGB PNG of w x h black pixels, compressed as one deflate stream row by row.
std::string png_preto(std::uint32_t w, std::uint32_t h) {
  std::string ihdr;
  for (std::uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<char>(v >> (8 * i)));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  z_stream z{};
  deflateInit(&z, 9);
  const std::string linha(1 + std::size_t{w} * 3, '\0');
  std::string idat;
  char saida[1 << 16];
  for (std::uint32_t y = 0; y < h; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(linha.data()));
    z.avail_in = static_cast<uInt>(linha.size());
    const int modo = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(saida);
      z.avail_out = sizeof saida;
      deflate(&z, modo);
      idat.append(saida, sizeof saida - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return "\x89PNG\r\n\x1a\n" + pedaco_png("IHDR", ihdr) + pedaco_png("IDAT", idat) + pedaco_png("IEND", "");
}

// A screenshot-like 3840x2160 image: gradients with a little noise, as a game frame compresses.
std::string png_4k() {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3840, 2160);
  guchar* px = gdk_pixbuf_get_pixels(p);
  const int passo = gdk_pixbuf_get_rowstride(p);
  unsigned semente = 1;
  for (int y = 0; y < 2160; ++y)
    for (int x = 0; x < 3840; ++x) {
      semente = semente * 1103515245 + 12345;
      guchar* q = px + y * passo + x * 3;
      q[0] = static_cast<guchar>(x / 15 + (semente >> 28));
      q[1] = static_cast<guchar>(y / 9);
      q[2] = static_cast<guchar>((x + y) / 24);
    }
  gchar* dados = nullptr;
  gsize n = 0;
  if (!gdk_pixbuf_save_to_buffer(p, &dados, &n, "png", nullptr, nullptr)) std::abort();
  std::string s(dados, n);
  g_free(dados);
  g_object_unref(p);
  return s;
}

void preparar_copias() {
  if (!comum::gravar_arquivo(raiz / "screenshots" / "tela-4k.png", png_4k())) std::abort();
  if (!comum::gravar_arquivo(raiz / "screenshots" / "declara-16384.png", png_preto(16384, 16384))) std::abort();
}

// The main thread is this one: the step is timed where it runs.
void copiar(benchmark::State& s, const char* nome) {
  double principal = 0;
  const jogo::NaPrincipal na_principal = [&principal](const std::function<void()>& f) {
    const auto t = std::chrono::steady_clock::now();
    f();
    principal += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
  };
  for (auto _ : s) benchmark::DoNotOptimize(jogo::copiar_print(raiz, nome, na_principal));
  s.counters["principal_ms"] = principal / static_cast<double>(s.iterations());
}

void BM_copiar_print_4k(benchmark::State& s) { copiar(s, "tela-4k.png"); }
BENCHMARK(BM_copiar_print_4k)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_copiar_print_declara_16384(benchmark::State& s) { copiar(s, "declara-16384.png"); }
BENCHMARK(BM_copiar_print_declara_16384)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_gdk_pixbuf_decodifica_4k_referencia(benchmark::State& s) {
  const std::string png = comum::ler_arquivo(raiz / "screenshots" / "tela-4k.png").value_or("");
  for (auto _ : s) {
    GdkPixbufLoader* l = gdk_pixbuf_loader_new_with_type("png", nullptr);
    gdk_pixbuf_loader_write(l, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    gdk_pixbuf_loader_close(l, nullptr);
    benchmark::DoNotOptimize(gdk_pixbuf_loader_get_pixbuf(l));
    g_object_unref(l);
  }
}
BENCHMARK(BM_gdk_pixbuf_decodifica_4k_referencia)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  if (!gtk_init_check(nullptr, nullptr)) std::cerr << "sem tela: a cópia não chega à área de transferência\n";
  preparar();
  preparar_copias();
  std::cout << "pasta: " << ARQUIVOS << " prints\n";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(raiz);
  return 0;
}
