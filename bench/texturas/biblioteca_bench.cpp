// listar_texturas over 200 packs (120 ZIPs of the 1.5.2 layout, 40 of a later layout, 40
// folders), next to `find` of the folder plus `unzip -p` of each pack's pack.mcmeta.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "testes/texturas/gerador.hpp"
#include "texturas/biblioteca.hpp"

namespace fs = std::filesystem;

namespace {

// Sorting puts the median in the middle: 21 runs give t[10], 5 give t[2]. voltas must be at least
// 1, since an empty vector has no middle element.
double mediana_ms(int voltas, const std::function<void()>& f) {
  std::vector<double> t;
  for (int i = 0; i < voltas; ++i) {
    auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  fs::path raiz = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-biblioteca";
  // The folder is erased here and again at the end, so a path given as an argument must hold
  // nothing worth keeping.
  fs::remove_all(raiz);
  const fs::path pacotes = raiz / "texturepacks";
  fs::create_directories(pacotes);
  const std::string pedra = gerador::png(16, 16, {9, 9, 9, 255});
  gerador::Entradas velho = {{"pack.txt", "Pacote de banco\npor alguém\n"}, {"pack.png", pedra}};
  for (auto& l : texturas::TABELA_BLOCOS)
    velho.emplace_back("textures/blocks/" + std::string(l.antiga) + ".png", pedra);
  auto moderno = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16);
  moderno.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Banco")"));
  // Each archive is built once and written under many names, so packs of one layout differ only in
  // file name.
  const std::string zip_velho = gerador::zip(velho), zip_moderno = gerador::zip(moderno);
  for (int i = 0; i < 200; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "pacote-%03d", i);
    if (i < 120) {
      (void)comum::gravar_arquivo(pacotes / (std::string(nome) + ".zip"), zip_velho);
    } else if (i < 160) {
      (void)comum::gravar_arquivo(pacotes / (std::string(nome) + ".zip"), zip_moderno);
    } else {
      for (auto& [n, d] : velho) {
        // Entry names contain slashes, so textures/blocks must exist inside the pack's folder
        // before a file is written there.
        fs::create_directories((pacotes / nome / n).parent_path());
        (void)comum::gravar_arquivo(pacotes / nome / n, d);
      }
    }
  }
  std::printf("200 pacotes: 120 zip 1.5.2 (%zu entradas), 40 zip 1.21 (%zu entradas), 40 pastas\n", velho.size(),
              moderno.size());
  std::size_t n = 0;
  // Every run overwrites n, so the count printed next comes from the last one. The call takes
  // raiz, the parent of texturepacks.
  double ms = mediana_ms(21, [&] { n = texturas::listar_texturas(raiz).pacotes.size(); });
  std::printf("listar_texturas: %zu pacotes, mediana %.1f ms\n", n, ms);
  // Only the 160 archives are visited, with one unzip process each. The 120 old ones have no
  // pack.mcmeta, so unzip finds nothing there; its messages are discarded and the exit status is
  // ignored.
  const std::string ref = "cd '" + pacotes.string() +
                          "' && find . -mindepth 1 -maxdepth 1 -name '*.zip' | "
                          "while read -r f; do unzip -p \"$f\" pack.mcmeta; done >/dev/null 2>&1";
  double ref_ms = mediana_ms(5, [&] { (void)std::system(ref.c_str()); });
  std::printf("find + unzip -p pack.mcmeta de cada zip: mediana %.1f ms\n", ref_ms);
  fs::remove_all(raiz);
}
