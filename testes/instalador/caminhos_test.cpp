/*
 * Tables of cases fix what the installer accepts as a URL, as a relative path and as the last
 * segment of a longer text. The URL tests share one prefix list, built from a configuration with
 * made-up hosts, so the product's own hosts don't affect them.
 */
#include "instalador/caminhos.hpp"

#include <gtest/gtest.h>

#include "configuracao/configuracao.hpp"

namespace instalador {
namespace {

Prefixos prefixos() {
  // Host order matters: the order test expects the first host at index 0 and the sixth at index 5.
  auto c = configuracao::construir(
      R"({"hosts_fornecedor":["meta.f.test","dados.f.test","meta-antigo.f.test","baixar-antigo.f.test","bib.f.test","rec.f.test"]})");
  return prefixos_permitidos(c);
}

TEST(UrlPermitida, TabelaDeCasos) {
  struct Caso {
    const char* url;
    bool aceita;
  } casos[] = {
      {"https://meta.f.test/mc/game/version_manifest_v2.json", true},
      {"https://rec.f.test/ab/abcdef", true},
      {"https://bib.f.test/", true},
      {"HTTPS://meta.f.test/x", false},
      {"https://META.f.test/x", false},
      {"http://meta.f.test/x", false},
      {"https://meta.f.test/a b", false},
      {"https://user@meta.f.test/x", false},
      {"https://meta.f.test/x@y", false},
      {"https://meta.f.test/a\\b", false},
      {"https://meta.f.test/a\nb", false},
      {"https://meta.f.test/a\rb", false},
      // The longer-host trick: an allowed host followed by more host characters.
      {"https://meta.f.test.evil.example/x", false},
      {"https://meta.f.testx/x", false},
      {"https://meta.f.test:443/x", false},
      {"https://meta.f.test", false},
      {"https://outro.test/x", false},
      {"", false},
      {"https://meta.f.test/\xff", false},
  };
  auto p = prefixos();
  for (auto& c : casos) EXPECT_EQ(url_permitida(p, c.url), c.aceita) << c.url;
}

TEST(UrlPermitida, PrefixosNaOrdemDosHosts) {
  auto p = prefixos();
  EXPECT_EQ(p[0], "https://meta.f.test/");
  EXPECT_EQ(p[5], "https://rec.f.test/");
}

TEST(CaminhoRelativoSeguro, AceitaSoSegmentosSimples) {
  auto p = caminho_relativo_seguro("a/b.png");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, std::filesystem::path("a") / "b.png");
  // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
  // stop at "a".
  const std::string recusados[] = {
      "", "/a", "a//b", "a/./b", "a/../b", "..", ".", "a/", "a\\b", "c:x", std::string("a\0b", 3)};
  for (auto& t : recusados) EXPECT_FALSE(caminho_relativo_seguro(t)) << t;
}

// Both '/' and '\' separate segments; a last segment of "." or ".." gives an empty result, just as
// a trailing slash does.
TEST(UltimoSegmento, TabelaDeCasos) {
  struct Caso {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"https://bib.f.test/org/lwjgl/lwjgl.jar", "lwjgl.jar"},
      {"a\\b", "b"},
      {"a/..", ""},
      {"a/.", ""},
      {"", ""},
      {"nome", "nome"},
      {"a/", ""},
  };
  for (auto& c : casos) EXPECT_EQ(ultimo_segmento(c.texto), c.esperado) << c.texto;
}

}  // namespace
}  // namespace instalador
