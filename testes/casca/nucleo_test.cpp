// Shell rules that need no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A body stream that never ends (or one of a given length) in reads of the size asked: the
// reader takes what fits the maximum and stops at the first byte past it.
TEST(CorpoDoPedido, LidoAteOMaximoENadaAlem) {
  struct Caso {
    std::size_t tamanho;  // SIZE_MAX: never ends
    std::size_t maximo;
    bool cabe;
  } casos[] = {
      {0, 0, true}, {70000, 70000, true}, {70001, 70000, false}, {SIZE_MAX, 100000, false}, {SIZE_MAX, 0, false},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.tamanho << " / " << c.maximo);
    std::size_t entregue = 0;
    auto corpo = casca::ler_corpo_ate(
        [&](char* destino, std::size_t n) -> std::ptrdiff_t {
          n = std::min(n, c.tamanho - entregue);
          std::fill_n(destino, n, 'x');
          entregue += n;
          return static_cast<std::ptrdiff_t>(n);
        },
        c.maximo);
    ASSERT_EQ(corpo.has_value(), c.cabe);
    if (c.cabe) EXPECT_EQ(*corpo, std::string(c.tamanho, 'x'));
    else EXPECT_EQ(entregue, c.maximo + 1);
  }
}

// The page's own policy element carries the policy the shell serves, whatever it named before.
TEST(Politica, ElementoDaPaginaLevaAPoliticaServida) {
  const std::string servida = "img-src 'self' https://api.teste; script-src 'self' 'sha256-a\"b&c'";
  struct Caso {
    const char* nome;
    std::string html;
    std::string esperado;
  } casos[] = {
      {"troca", R"(<head><meta http-equiv="Content-Security-Policy" content="img-src https://prod"><title>x</title>)",
       R"(<head><meta http-equiv="Content-Security-Policy" content="img-src 'self' https://api.teste; script-src 'self' 'sha256-a&quot;b&amp;c'"><title>x</title>)"},
      {"caixa_e_ordem", R"(<META CONTENT="a" HTTP-EQUIV="content-security-policy">)",
       R"(<META CONTENT="img-src 'self' https://api.teste; script-src 'self' 'sha256-a&quot;b&amp;c'" HTTP-EQUIV="content-security-policy">)"},
      {"sem_elemento", R"(<meta charset="utf-8"><p>content="x"</p>)", R"(<meta charset="utf-8"><p>content="x"</p>)"},
      {"content_de_outro_elemento", R"(<meta http-equiv="Content-Security-Policy"><meta name="a" content="b">)",
       R"(<meta http-equiv="Content-Security-Policy"><meta name="a" content="b">)"},
  };
  for (auto& c : casos) EXPECT_EQ(casca::pagina_com_politica(c.html, servida), c.esperado) << c.nome;
}

}  // namespace
