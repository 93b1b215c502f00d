// Converting a folder pack that holds one 1 GiB file (sparse: the disk holds nothing, a reader
// gets its zeros). Peak memory is what to look at:
//   /usr/bin/time -v build/bench/texturas/bench_pasta [folder] 2>&1 | grep -E 'Maximum resident|Elapsed'
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "texturas/importacao.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  comum::iniciar_processo();
  fs::path raiz = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-pasta";
  fs::remove_all(raiz);
  const fs::path pasta = raiz / "texturepacks" / "Grande";
  fs::create_directories(pasta / "textures" / "blocks");
  (void)comum::gravar_arquivo(pasta / "pack.txt", "Grande\n");
  (void)comum::gravar_arquivo(pasta / "textures" / "blocks" / "grande.png", "");
  fs::resize_file(pasta / "textures" / "blocks" / "grande.png", 1ull << 30);
  auto t0 = std::chrono::steady_clock::now();
  auto r = texturas::converter_textura(raiz, "Grande");
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("converter_textura de uma pasta com 1 GiB: %s em %.2f s\n", r ? "convertido" : r.error().c_str(), s);
  fs::remove_all(raiz);
}
