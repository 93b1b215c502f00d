// Shell rules that need no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "casca/ativos.hpp"
#include "casca/nucleo.hpp"
#include "comum/arquivos.hpp"
#include "testes/casca/ativos_teste.hpp"

namespace testes_casca {
const casca::TabelaDeAtivos& ativos_de_teste();
}

namespace {

namespace fs = std::filesystem;

TEST(Ativos, TabelaDeTeste) {
  testes::conferir_tabela(testes_casca::ativos_de_teste(), fs::path(QUORVEL_FONTE) / "testes/casca/pagina");
}

TEST(Ativos, TiposDeConteudo) {
  EXPECT_EQ(casca::tipo_de_conteudo("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(casca::tipo_de_conteudo("/fonts/a.woff2"), "font/woff2");
  EXPECT_EQ(casca::tipo_de_conteudo("/assets/x.jpg"), "image/jpeg");
  EXPECT_EQ(casca::tipo_de_conteudo("/sem-extensao"), "application/octet-stream");
}

}  // namespace
