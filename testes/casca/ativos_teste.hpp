#pragma once
// Checks an embedded asset table against the folder it was made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "casca/ativos.hpp"
#include "comum/arquivos.hpp"

namespace testes {

// Every entry decodes to its source file and the keys are exactly the folder's files.
inline void conferir_tabela(const casca::TabelaDeAtivos& t, const std::filesystem::path& pasta) {
  namespace fs = std::filesystem;
  std::set<std::string> esperadas;
  for (auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) esperadas.insert("/" + fs::relative(e.path(), pasta).generic_string());
  EXPECT_EQ(std::set<std::string>(t.caminhos.begin(), t.caminhos.end()), esperadas);
  for (auto& k : esperadas) {
    auto bytes = casca::abrir_ativo(t, k);
    ASSERT_TRUE(bytes) << k;
    EXPECT_EQ(*bytes, comum::ler_arquivo(pasta / k.substr(1)).value()) << k;
  }
  for (const char* ausente : {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "/../web/index.html"})
    EXPECT_FALSE(casca::abrir_ativo(t, ausente)) << ausente;
}

}  // namespace testes
