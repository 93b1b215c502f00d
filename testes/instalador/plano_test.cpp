/*
 * These tests feed hand-made JSON manifests to the planners and compare the returned lists of
 * downloads, folders and links with what the game or runtime install needs. A helper turns a small
 * fixed configuration into the origins the planners take, and two others wrap libraries into a
 * minimal version manifest. The destinations sit under a made-up root, /r, and only the returned
 * plans are examined. The order of each list is part of the expectation, since results are read by
 * index.
 */
#include "instalador/plano.hpp"

#include <gtest/gtest.h>

#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {
namespace {

using comum::json;

// The position of a host matters: the tests below expect swapped libraries to come from the fifth
// host and resources from the sixth.
Origens origens(Plataforma p) {
  auto c = configuracao::construir(
      R"({"hosts_fornecedor":["meta.f.test","dados.f.test","ma.f.test","ba.f.test","bib.f.test","rec.f.test"]})");
  return origens_de(c, std::move(p));
}

// A library with a rules list starts excluded and a later matching rule overrides an earlier one:
// allow followed by disallow for windows gives false on windows and true on linux. An entry that
// is not an object excludes the library even after an allow, a rule without an action allows
// nothing, and an os name that is not text does not narrow its rule.
TEST(Regras, VereditoPorSistema) {
  struct Caso {
    const char* regras;
    bool windows, linux;
  } casos[] = {
      {R"([{"action":"allow"},{"action":"disallow","os":{"name":"osx"}}])", true, true},
      {R"([{"action":"allow"},{"action":"disallow","os":{"name":"windows"}}])", false, true},
      {R"([{"action":"allow","os":{"name":"osx"}}])", false, false},
      {R"([{"action":"allow","os":{"name":"linux"}}])", false, true},
      {R"([])", false, false},
      {R"([{"action":"allow"},"x"])", false, false},
      {R"([{"action":"allow","os":{"name":7}}])", true, true},
      {R"([{"os":{"name":"windows"}}])", false, false},
  };
  for (auto& c : casos) {
    auto lib = json{{"rules", json::parse(c.regras)}};
    EXPECT_EQ(biblioteca_incluida(lib, "windows"), c.windows) << c.regras;
    EXPECT_EQ(biblioteca_incluida(lib, "linux"), c.linux) << c.regras;
  }
  // A rules value that is not a list counts as no rules at all, so the library stays in, unlike
  // the empty list above.
  EXPECT_TRUE(biblioteca_incluida(json{{"rules", "nao lista"}}, "linux"));
}

// The client entry is the first file of a plan made from this, so library files start at index 1.
json versao_com(json libs) {
  return {{"downloads", {{"client", {{"url", "https://dados.f.test/c.jar"}, {"sha1", "ab"}, {"size", 5}}}}},
          {"libraries", std::move(libs)}};
}

// The URL repeats the path, so a test can tell which of two libraries with the same file name was
// kept.
json artefato(const std::string& caminho) {
  return {{"downloads",
           {{"artifact", {{"path", caminho}, {"url", "https://bib.f.test/" + caminho}, {"sha1", "s"}, {"size", 9}}}}}};
}

// A configured table replaces the fixed one whole or not at all. The same entry is ignored under
// windows and taken under linux, so the expectations hold for a Linux build.
TEST(PlanoDoJogo, TrocasDaConfiguracaoSoQuandoValidas) {
  const auto fixas = plataforma_do_produto().trocas;
  struct Caso {
    const char* trocas;
    bool substitui;
  } casos[] = {
      {"", false},
      {"nao e json", false},
      {R"({"windows":[{"nome_manifesto":"a.jar","caminho_repositorio":"x/a.jar","sha1":"ab","tamanho":3}]})", false},
      {R"({"linux":{"nome_manifesto":"a.jar"}})", false},
      {R"({"linux":[{"nome_manifesto":"a.jar","caminho_repositorio":"x/a.jar","sha1":"ab","tamanho":3}]})", true},
  };
  for (auto& c : casos) {
    configuracao::Configuracao cfg;
    cfg.trocas_lwjgl = c.trocas;
    auto t = plataforma_da_configuracao(cfg).trocas;
    if (!c.substitui) {
      EXPECT_EQ(t.size(), fixas.size()) << c.trocas;
      EXPECT_EQ(t.at(0).sha1, fixas.at(0).sha1) << c.trocas;
      continue;
    }
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].nome_manifesto, "a.jar");
    EXPECT_EQ(t[0].caminho_repositorio, "x/a.jar");
    EXPECT_EQ(t[0].sha1, "ab");
    EXPECT_EQ(t[0].tamanho, 3u);
  }
}

// Five libraries and the client give four files. The second jutils has the same file name as the
// first and would land on the same destination, so the first wins, and the library without
// downloads is skipped. The native is downloaded but stays out of the classpath names.
TEST(PlanoDoJogo, ClienteBibliotecasTrocasERepetidos) {
  for (auto plataforma : {plataforma_linux(), plataforma_windows()}) {
    SCOPED_TRACE(plataforma.os);
    auto o = origens(plataforma);
    // The hash and the negative size here must not reach the plan, because the swap for this file
    // name brings its own values.
    auto nat = json{{"natives", {{plataforma.os, "natives-" + plataforma.os}}},
                    {"downloads",
                     {{"classifiers",
                       {{"natives-" + plataforma.os,
                         {{"path", "x/lwjgl-platform-2.9.0-natives-" + plataforma.os + ".jar"},
                          {"url", "https://bib.f.test/v"},
                          {"sha1", "n"},
                          {"size", -3}}}}}}}};
    auto plano = planejar_jogo(versao_com({artefato("a/jutils-1.0.0.jar"), artefato("org/lwjgl/lwjgl-2.9.0.jar"),
                                           artefato("b/jutils-1.0.0.jar"), nat, json{{"name", "sem downloads"}}}),
                               "/r", o);
    ASSERT_TRUE(plano) << plano.error();
    EXPECT_EQ(plano->nomes_classpath,
              (std::vector<std::string>{"jutils-1.0.0.jar", "lwjgl-2.9.4-nightly-20150209.jar"}));
    auto& a = plano->arquivos;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].destino, "/r/cliente.jar");
    EXPECT_EQ(a[0].tamanho, 5u);
    EXPECT_EQ(a[1].url, "https://bib.f.test/a/jutils-1.0.0.jar");
    // The swap changes the address, hash, size and local name together; keeping any of the old
    // values would make the download fail its check or land under the wrong name.
    EXPECT_EQ(a[2].url,
              "https://bib.f.test/org/lwjgl/lwjgl/lwjgl/2.9.4-nightly-20150209/lwjgl-2.9.4-nightly-20150209.jar");
    EXPECT_EQ(a[2].sha1, "697517568c68e78ae0b4544145af031c81082dfe");
    EXPECT_EQ(a[2].tamanho, 1'047'168u);
    EXPECT_EQ(a[2].destino, "/r/libraries/lwjgl-2.9.4-nightly-20150209.jar");
    EXPECT_TRUE(a[3].nativo);
    EXPECT_EQ(a[3].destino,
              "/r/libraries/nativos/lwjgl-platform-2.9.4-nightly-20150209-natives-" + plataforma.os + ".jar");
    EXPECT_EQ(a[3].sha1, plataforma.trocas[2].sha1);
  }
  // The loop compares the native's hash with the table itself, so these literals are what pins the
  // table's Windows values.
  EXPECT_EQ(plataforma_windows().trocas[2].sha1, "b84d5102b9dbfabfeb5e43c7e2828d98a7fc80e0");
  EXPECT_EQ(plataforma_windows().trocas[2].tamanho, 613'748u);
}

// The ${arch} mark becomes 64 before the classifier is looked up, so natives-windows-${arch} finds
// natives-windows-64. A missing sha1 is planned as an empty one.
TEST(PlanoDoJogo, ClassificadorComArquiteturaEErros) {
  auto o = origens(plataforma_windows());
  auto lib = json{{"natives", {{"windows", "natives-windows-${arch}"}}},
                  {"downloads", {{"classifiers", {{"natives-windows-64", {{"path", "t/tw-64.jar"}, {"url", "u"}}}}}}}};
  auto plano = planejar_jogo(versao_com(json::array({lib})), "/r", o);
  ASSERT_TRUE(plano);
  EXPECT_EQ(plano->arquivos[1].destino, "/r/libraries/nativos/tw-64.jar");
  EXPECT_TRUE(plano->arquivos[1].sha1.empty());
  // Once natives names a classifier, its absence is an error for the whole plan, whereas a library
  // with no downloads at all is just left out.
  lib["downloads"]["classifiers"].erase("natives-windows-64");
  EXPECT_EQ(planejar_jogo(versao_com(json::array({lib})), "/r", o).error(), "nativo natives-windows-64 sem download");
  EXPECT_EQ(planejar_jogo(json{{"downloads", json::object()}}, "/r", o).error(), "manifesto sem client.jar");
}

// Only two of the five objects survive: a 39-digit hash, a name with a .. step and a hash with
// non-hex digits are each dropped without failing the rest.
TEST(PlanoDeRecursos, NomesEHashes) {
  auto o = origens(plataforma_linux());
  std::string h(40, 'a');
  auto indice = json{{"objects",
                      {{"b/som.ogg", {{"hash", "ABCDEF" + h.substr(6)}, {"size", 3}}},
                       {"a/curto.ogg", {{"hash", h.substr(1)}}},
                       {"a/../fora.ogg", {{"hash", h}}},
                       {"a/nao-hex.ogg", {{"hash", std::string(40, 'g')}}},
                       {"a/ok.ogg", {{"hash", h}}}}}};
  auto v = planejar_recursos(indice, "/r", o);
  // Names come out sorted, so a/ok.ogg precedes b/som.ogg. The upper-case hash is lowered before
  // use, and its first two digits name the folder: ABCDEF... becomes ab/abcdef...
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].destino, "/r/resources/a/ok.ogg");
  EXPECT_EQ(v[1].url, "https://rec.f.test/ab/abcdef" + h.substr(6));
  EXPECT_EQ(v[1].sha1, "abcdef" + h.substr(6));
  EXPECT_EQ(v[1].tamanho, 3u);
  EXPECT_TRUE(planejar_recursos(json{{"virtual", true}}, "/r", o).empty());
}

// A link target is resolved from the link's own folder: from lib, ../bin/java ends in
// /r/java/bin/java and stays, while ../../fora ends in /r/fora and is dropped, as is the absolute
// target. A file whose path climbs out, or that has no raw download, is dropped too.
TEST(PlanoDoRuntime, ArquivosPastasELinksQueFicamDentro) {
  auto raw = json{{"downloads", {{"raw", {{"url", "https://dados.f.test/j"}, {"sha1", "s"}, {"size", 4}}}}}};
  auto exe = raw;
  exe["type"] = "file";
  exe["executable"] = true;
  raw["type"] = "file";
  auto m = json{{"files",
                 {{"bin/java", exe},
                  {"lib/a.txt", raw},
                  {"lib", {{"type", "directory"}}},
                  {"../fora", raw},
                  {"lib/sem-raw", {{"type", "file"}}},
                  {"lib/l1", {{"type", "link"}, {"target", "../bin/java"}}},
                  {"lib/l2", {{"type", "link"}, {"target", "../../fora"}}},
                  {"lib/l3", {{"type", "link"}, {"target", "/etc/passwd"}}}}}};
  auto p = planejar_runtime(m, "/r");
  ASSERT_EQ(p.arquivos.size(), 2u);
  EXPECT_EQ(p.arquivos[0].destino, "/r/java/bin/java");
  EXPECT_TRUE(p.arquivos[0].executavel);
  // Each runtime file carries the folder it must stay inside, which the downloader needs to refuse
  // a path that leads out through a link.
  EXPECT_EQ(p.arquivos[0].dentro_de, "/r/java");
  EXPECT_FALSE(p.arquivos[1].executavel);
  EXPECT_EQ(p.pastas, (std::vector<std::filesystem::path>{"/r/java/lib"}));
  ASSERT_EQ(p.links.size(), 1u);
  EXPECT_EQ(p.links[0].caminho, "/r/java/lib/l1");
}

// Two files are duplicates when both destination and native flag match: u3 repeats u1 and goes,
// while u2 differs by its flag and stays.
TEST(PlanoAuxiliares, DeduplicarTextoEPonteiro) {
  std::vector<ArquivoCliente> v{{"u1", "", "/r/a", 0, false, false, {}},
                                {"u2", "", "/r/a", 0, true, false, {}},
                                {"u3", "", "/r/a", 0, false, false, {}}};
  auto d = deduplicar(v);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].url, "u2");
  EXPECT_EQ(texto_bibliotecas({"a.jar", "b.jar"}), "a.jar\nb.jar");
  // Eleven is 5 + 1 + 5: one newline between the names and none at the end.
  EXPECT_EQ(texto_bibliotecas({"a.jar", "b.jar"}).size(), 11u);
  auto j = json{{"a", {{"b/c", "x"}, {"n", 1}}}};
  // In a JSON Pointer ~1 stands for a slash inside a key. A value that is not text, a missing key
  // and a pointer without its leading slash all give an empty result.
  EXPECT_EQ(texto_no_ponteiro(j, "/a/b~1c"), "x");
  EXPECT_FALSE(texto_no_ponteiro(j, "/a/n"));
  EXPECT_FALSE(texto_no_ponteiro(j, "/a/z"));
  EXPECT_FALSE(texto_no_ponteiro(j, "sem-barra"));
}

}  // namespace
}  // namespace instalador
