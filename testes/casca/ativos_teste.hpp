#pragma once
// Checks an embedded asset table against the folder it was made from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "casca/ativos.hpp"
#include "comum/arquivos.hpp"

namespace testes {

// How many whole pages of `bytes` are mapped into this process (/proc/self/pagemap's
// present bit).
inline std::size_t paginas_mapeadas(std::string_view bytes) {
  const auto pagina = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto inicio = (reinterpret_cast<std::uintptr_t>(bytes.data()) + pagina - 1) / pagina;
  auto fim = (reinterpret_cast<std::uintptr_t>(bytes.data()) + bytes.size()) / pagina;
  int fd = open("/proc/self/pagemap", O_RDONLY);
  EXPECT_GE(fd, 0);
  std::size_t n = 0;
  for (auto p = inicio; fd >= 0 && p < fim; ++p) {
    std::uint64_t e = 0;
    if (pread(fd, &e, sizeof e, static_cast<off_t>(p * sizeof e)) == sizeof e && (e >> 63)) ++n;
  }
  if (fd >= 0) close(fd);
  return n;
}

// Every entry decodes to its source file, again after its compressed pages were handed back,
// and leaves none of them mapped; the keys are exactly the folder's files.
inline void conferir_tabela(const casca::TabelaDeAtivos& t, const std::filesystem::path& pasta) {
  namespace fs = std::filesystem;
  std::set<std::string> esperadas;
  for (auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) esperadas.insert("/" + fs::relative(e.path(), pasta).generic_string());
  EXPECT_EQ(std::set<std::string>(t.caminhos.begin(), t.caminhos.end()), esperadas);
  for (auto& k : esperadas) {
    const std::string arquivo = comum::ler_arquivo(pasta / k.substr(1)).value();
    for (int vez = 0; vez < 2; ++vez) {
      auto bytes = casca::abrir_ativo(t, k);
      ASSERT_TRUE(bytes) << k;
      EXPECT_EQ(*bytes, arquivo) << k;
      EXPECT_EQ(paginas_mapeadas(t.buscar(k)->comprimido), 0u) << k;
    }
  }
  for (const char* ausente : {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "/../web/index.html"})
    EXPECT_FALSE(casca::abrir_ativo(t, ausente)) << ausente;
}

}  // namespace testes
