// Capes, wings and saved looks: the catalogue reader, the item images, vestir and the looks.
#include "visual/guarda_roupa.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "testes/visual/png_de_teste.hpp"

namespace {

using visual::GuardaRoupa;
using visual::Item;
using visual::TipoItem;
using visual::Visual;
namespace fs = std::filesystem;

// The reader is all or nothing: a single broken rule, even inside one item, must give an empty
// wardrobe and not a partial one.
TEST(GuardaRoupaDoTexto, QualquerRegraQuebradaEsvaziaTudo) {
  const std::string item = R"({"id": "c1", "nome": "Capa"})";
  // Rows such as "atualizado negativo" still carry a good item, so an empty result shows that the
  // text was refused and not that it had nothing to offer. 18446744073709551616 is 2^64, one more
  // than an unsigned 64-bit number can hold.
  struct Caso {
    const char* nome;
    std::string texto;
    bool vazio;
  } casos[] = {
      {"bom", R"({"capa": "c1", "asas": "", "atualizado": 1700000000000, "itens": [)" + item + "]}", false},
      {"sem membros", "{}", true},
      {"membro repetido", R"({"capa": "c1", "capa": "c2", "itens": [)" + item + "]}", true},
      {"membro repetido num item", R"({"itens": [{"id": "c1", "id": "c2", "nome": "x"}]})", true},
      {"atualizado 2.0", R"({"atualizado": 2.0, "itens": [)" + item + "]}", true},
      {"atualizado 1e3", R"({"atualizado": 1e3, "itens": [)" + item + "]}", true},
      {"atualizado negativo", R"({"atualizado": -1, "itens": [)" + item + "]}", true},
      {"atualizado texto", R"({"atualizado": "5", "itens": [)" + item + "]}", true},
      {"atualizado além de 64 bits", R"({"atualizado": 18446744073709551616, "itens": [)" + item + "]}", true},
      {"texto depois", R"({"itens": [)" + item + "]} x", true},
      {"dois valores", R"({"itens": [)" + item + "]}{}", true},
      {"capa nula", R"({"capa": null, "itens": [)" + item + "]}", true},
      {"itens objeto", R"({"itens": {}})", true},
      {"item sem nome", R"({"itens": [{"id": "c1"}]})", true},
      {"nome número", R"({"itens": [{"id": "c1", "nome": 3}]})", true},
      {"imagem texto", R"({"itens": [{"id": "c1", "nome": "x", "imagem": "sim"}]})", true},
      {"item não objeto", R"({"itens": ["c1"]})", true},
      {"lista", "[]", true},
      {"vazio", "", true},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    GuardaRoupa g = visual::guarda_roupa_do_texto(c.texto);
    EXPECT_EQ(g.itens.empty(), c.vazio);
    if (c.vazio) {
      // Compares every member with a default object, so a capa read before the error must not
      // survive either.
      EXPECT_EQ(g, GuardaRoupa{});
    }
  }
  // Relies on the good row staying first in the array.
  GuardaRoupa g = visual::guarda_roupa_do_texto(casos[0].texto);
  EXPECT_EQ(g.capa, "c1");
  EXPECT_EQ(g.atualizado, 1700000000000u);
}

// Here, unlike with broken structure, an unknown type or a bad id drops only its own item. The
// types 0, 1 and 2 are accepted as integers, as strings or by exact lower-case name, and a missing
// type means a cape. Ids take ASCII letters, digits, '-' and '_', from 1 to 32 characters: the
// last two rows are 32 and 33 long.
TEST(GuardaRoupaDoTexto, TipoLenienteEIdsValidos) {
  struct Caso {
    const char* tipo;  // JSON text of the member, nullptr: absent
    const char* id;
    std::optional<TipoItem> esperado;
  } casos[] = {
      {nullptr, "a", TipoItem::capa},
      {"0", "a", TipoItem::capa},
      {"1", "a", TipoItem::asas},
      {"2", "a", TipoItem::skin},
      {"\"1\"", "a", TipoItem::asas},
      {"\"capa\"", "a", TipoItem::capa},
      {"\"asas\"", "a", TipoItem::asas},
      {"\"skin\"", "a", TipoItem::skin},
      {"3", "a", std::nullopt},
      {"-1", "a", std::nullopt},
      {"2.0", "a", std::nullopt},
      {"\"3\"", "a", std::nullopt},
      {"\"Capa\"", "a", std::nullopt},
      {"null", "a", std::nullopt},
      {"true", "a", std::nullopt},
      {"[0]", "a", std::nullopt},
      {"{}", "a", std::nullopt},
      {"0", "Az-_09", TipoItem::capa},
      {"0", "a.b", std::nullopt},
      {"0", "a b", std::nullopt},
      {"0", "", std::nullopt},
      {"0", "ç", std::nullopt},
      {"0", "a2345678901234567890123456789012", TipoItem::capa},
      {"0", "a23456789012345678901234567890123", std::nullopt},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo ? c.tipo : "(ausente)") + " " + c.id);
    // The type is pasted in as raw JSON, so the quotes in the table decide whether it is a string
    // or a number.
    std::string item = std::string(R"({"id": ")") + c.id + R"(", "nome": "n")" +
                       (c.tipo ? std::string(", \"tipo\": ") + c.tipo : "") + "}";
    // A good item stands in front, so a dropped item leaves a list of one, which differs from the
    // empty result of a refused text.
    GuardaRoupa g = visual::guarda_roupa_do_texto(R"({"itens": [{"id": "antes", "nome": "x"}, )" + item + "]}");
    // Fatal, because the second element is read next.
    ASSERT_EQ(g.itens.size(), c.esperado ? 2u : 1u) << "a bad item only drops itself";
    if (c.esperado) {
      EXPECT_EQ(g.itens[1].tipo, *c.esperado);
    }
  }
}

// A '§' or '&' goes away only together with a valid code letter or digit after it, in either case.
// In "§§aX" the first '§' is followed by another '§' and stays, while "§a" is removed, giving
// "§X". Runs of whitespace, the ideographic space U+3000 included, then shrink to one space and
// the ends are trimmed, so a name made only of codes becomes empty.
TEST(LimparNomeItem, CodigosDeCorEEspacos) {
  struct Caso {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"§6Capa §lDourada", "Capa Dourada"},
      {"&aVerde&r!", "Verde!"},
      {"§§aX", "§X"},
      {"A§zB & C", "A§zB & C"},
      {"fim§", "fim§"},
      {"fim&", "fim&"},
      {"§K§O§R§F ok", "ok"},
      {"  muitos \t  espaços\u3000aqui  ", "muitos espaços aqui"},
      {"§6", ""},
  };
  for (auto& c : casos) EXPECT_EQ(visual::limpar_nome_item(c.entrada), c.saida) << c.entrada;
}

// Gives access to the written properties as raw text and to the wardrobe as the reader sees it.
// Both read the disk anew on each call, so a test can change a file and look again.
class GuardaRoupaNoDisco : public testes::PastaTemporaria {
 protected:
  std::string visual_properties() const { return ler(agente() / "visual.properties"); }
  GuardaRoupa catalogo() const { return visual::ler_guarda_roupa(raiz_); }
};

TEST_F(GuardaRoupaNoDisco, ImagemDoCacheESkinsEVisualProperties) {
  EXPECT_EQ(catalogo(), GuardaRoupa{});
  // The imagem values here are deliberately at odds with the cache: "c1" says false but gets a
  // file below, and "c2" says true but gets none.
  gravar(agente() / "guarda-roupa.json",
         R"({"capa": "c1", "asas": "w1", "atualizado": 7, "itens": [
              {"id": "c1", "nome": "Capa", "tipo": "0", "imagem": false},
              {"id": "c2", "nome": "Sem imagem", "tipo": 0, "imagem": true},
              {"id": "w1", "nome": "Asas", "tipo": "asas"},
              {"id": "skin_evento", "nome": "Evento", "tipo": "capa"},
              {"id": "pasta", "nome": "Uma pasta", "tipo": 0}]})");
  for (const char* id : {"c1", "w1", "skin_evento"})
    gravar(agente() / "cache-capas" / (std::string(id) + ".png"), testes::png(64, 32));
  // A directory with the right name must not count as an image, so existence alone is not enough.
  fs::create_directories(agente() / "cache-capas" / "pasta.png");
  GuardaRoupa g = catalogo();
  // imagem follows the cached file and not the catalogue. The id "skin_evento" makes its item a
  // skin although its type says "capa", and it reports no image even with a file in the cache.
  EXPECT_EQ(g, (GuardaRoupa{"c1",
                            "w1",
                            7,
                            {{"c1", "Capa", TipoItem::capa, true},
                             {"c2", "Sem imagem", TipoItem::capa, false},
                             {"w1", "Asas", TipoItem::asas, true},
                             {"skin_evento", "Evento", TipoItem::skin, false},
                             {"pasta", "Uma pasta", TipoItem::capa, false}}}));
  // The type goes out as a number, whatever form it had in the catalogue.
  EXPECT_EQ(comum::escrever_json(visual::para_json(g.itens[0])), R"({"id":"c1","nome":"Capa","tipo":0,"imagem":true})");

  // Lines in visual.properties override the catalogue's "c1" and "w1", which return when no line
  // matches. The key must start the line and touch the '=', in lower case, so " capa=c9",
  // "CAPA=c9" and "asas = w9" are ignored. Values are trimmed, no-break space included, the last
  // of repeated lines wins, and an empty value overrides too: "asas=" takes the wings off.
  struct Caso {
    const char* arquivo;
    const char* capa;
    const char* asas;
  } casos[] = {
      {" capa=c9\n", "c1", "w1"},
      {"capa=  c9 \r\nasas=\n", "c9", ""},
      {"capa=c8\ncapa=c9\n# asas=x\n", "c9", "w1"},
      {"capa=\u00a0c7\u3000", "c7", "w1"},
      {"CAPA=c9\nasas = w9\n", "c1", "w1"},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    gravar(agente() / "visual.properties", c.arquivo);
    g = catalogo();
    EXPECT_EQ(g.capa, c.capa);
    EXPECT_EQ(g.asas, c.asas);
  }
}

// Pins both sides of each limit: 512 by 4096 pixels passes, while 513 wide, 4097 high or 0 wide
// does not. In bytes, 4u << 20 is 4194304, which passes, and one more fails.
TEST_F(GuardaRoupaNoDisco, ImagemDoItemSoComCabecalhoDeCapaEAte4MiB) {
  const fs::path cache = agente() / "cache-capas";
  struct Caso {
    const char* id;
    std::string bytes;
    bool serve;
  } casos[] = {
      {"capa_64x32", testes::png(64, 32), true},
      {"capa_512x4096", testes::png(512, 4096), true},
      {"larga", testes::png(513, 32), false},
      {"alta", testes::png(64, 4097), false},
      {"vazia_0x32", testes::png(0, 32), false},
      {"nao_png", "GIF89a" + std::string(40, 'x'), false},
      {"grande", testes::png(64, 32, 0, (4u << 20) + 1), false},
      {"no_limite", testes::png(64, 32, 0, 4u << 20), true},
  };
  for (auto& c : casos) {
    gravar(cache / (std::string(c.id) + ".png"), c.bytes);
    // A refused image gives an empty string and no error.
    EXPECT_EQ(visual::imagem_item(raiz_, c.id), c.serve ? c.bytes : "") << c.id;
  }
  // A good image outside the cache folder, so the empty reply for "../segredo" is due to the id
  // and not to a missing or unfit file.
  gravar(agente() / "segredo.png", testes::png(64, 32));
  for (const char* id : {"../segredo", "", "capa 64x32", "ausente", "capa_64x32.png"})
    EXPECT_EQ(visual::imagem_item(raiz_, id), "") << id;
}

// An absent argument keeps the value in the file, while an empty string is a value of its own and
// writes an empty line. The calls build on each other's output.
TEST_F(GuardaRoupaNoDisco, VestirRegrasDasLinhas) {
  const std::string topo = "# Gerado pelo launcher (Guarda-roupa). O QuorvelCliente pede ao servidor.\n";
  using O = std::optional<std::string>;
  ASSERT_TRUE(visual::vestir(raiz_, O("c1"), std::nullopt));
  // No wings line is written, because none was given and none was there to keep.
  EXPECT_EQ(visual_properties(), topo + "capa=c1\n");
  ASSERT_TRUE(visual::vestir(raiz_, std::nullopt, O("w1")));
  EXPECT_EQ(visual_properties(), topo + "capa=c1\nasas=w1\n");
  ASSERT_TRUE(visual::vestir(raiz_, O(""), std::nullopt));
  EXPECT_EQ(visual_properties(), topo + "capa=\nasas=w1\n");
  // The second pair has a good cape with bad wings: both are checked before anything is written,
  // so "c2" must not reach the file. The 33 letters are one over the id limit.
  for (auto [capa, asas] : {std::pair{O("a.b"), O()}, {O("c2"), O("w 2")}, {O(std::string(33, 'a')), O()}}) {
    auto r = visual::vestir(raiz_, capa, asas);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Item inválido.");
    EXPECT_EQ(visual_properties(), topo + "capa=\nasas=w1\n");
  }
  // Values kept from the file go back only when they are ids; other lines are dropped.
  gravar(agente() / "visual.properties", "capa = x\nasas=../../x\r\ncapa=  c3 \noutra=1\n");
  // With nothing given, only what can be kept is written again. "capa = x" does not match because
  // of the space before '=', "../../x" is not an id, and "  c3 " is trimmed to "c3".
  ASSERT_TRUE(visual::vestir(raiz_, std::nullopt, std::nullopt));
  EXPECT_EQ(visual_properties(), topo + "capa=c3\n");
  ASSERT_TRUE(visual::vestir(raiz_, O("C4"), O("")));
  EXPECT_EQ(visual_properties(), topo + "capa=C4\nasas=\n");
}

// Even a call that sets nothing creates the folder and writes the heading line alone.
TEST_F(GuardaRoupaNoDisco, VestirSemPastaAgenteCriaEla) {
  ASSERT_FALSE(fs::exists(agente()));
  ASSERT_TRUE(visual::vestir(raiz_, std::nullopt, std::nullopt));
  EXPECT_EQ(visual_properties(), "# Gerado pelo launcher (Guarda-roupa). O QuorvelCliente pede ao servidor.\n");
}

// Cleaning has two outcomes: an empty or repeated name drops the whole look, while a bad skin or
// id only empties that field. The first of several equal names is kept with its own spelling.
TEST(SanearVisuais, NomesSkinsEIds) {
  // This prefix counts towards the 20000 characters allowed for a skin. It is 22 long, so the
  // accepted row has 19978 letters after it and the refused one 19979.
  const std::string data = "data:image/png;base64,";
  std::vector<Visual> entrada = {
      {"  Noite\n", data + "iVBORw0KGgo=", "capa_1", "asas-2"},
      {"NOITE", "", "", ""},    // the same name in other case
      {"\r\n \t", "", "", ""},  // empty name
      {"Élan", "assets/skins/padrao.png", "c.1", "../w"},
      {"éLAN", "", "", ""},  // full Unicode lower-casing
      {"ΣΊΣΥΦΟΣ", "assets/skins/../../segredo.png", "", ""},
      {"σίσυφος", "", "", ""},  // final sigma: still the same name
      {"jpeg", "data:image/jpeg;base64,/9j/4AAQ", "", ""},
      {"grande", data + std::string(20000 - data.size() + 1, 'A'), "", ""},
      {"no limite", data + std::string(20000 - data.size(), 'A'), "", ""},
      {"caminho longo", "assets/skins/" + std::string(51, 'a'), "", ""},
      {"caminho longo demais", "assets/skins/" + std::string(51, 'a') + "b", "", ""},
      {"outra pasta", "assets/capas/x.png", "", ""},
      {std::string(30, 'x'), "", "", ""},
      {"abcdefghijklmnopqrstuvw xyz", "", "", ""},
  };
  auto s = visual::sanear_visuais(entrada);
  // Of the 15 entries, three repeated names and one blank name fall out. The indexes below count
  // only the survivors, so adding an entry shifts them.
  ASSERT_EQ(s.size(), 11u);
  EXPECT_EQ(s[0], (Visual{"Noite", data + "iVBORw0KGgo=", "capa_1", "asas-2"}));
  EXPECT_EQ(s[1], (Visual{"Élan", "assets/skins/padrao.png", "", ""}));
  EXPECT_EQ(s[2], (Visual{"ΣΊΣΥΦΟΣ", "", "", ""}));
  EXPECT_EQ(s[3].skin, "");
  EXPECT_EQ(s[4].skin, "");
  EXPECT_EQ(s[5].skin.size(), 20000u);
  // "assets/skins/" has 13 characters and 51 more make 64, the longest path accepted. The next
  // row, at 65, loses its skin.
  EXPECT_EQ(s[6].skin.size(), 64u);
  EXPECT_EQ(s[7].skin, "");
  EXPECT_EQ(s[8].skin, "");
  // Names are cut to 24 characters. The cut comes after trimming, which is why the last name keeps
  // its space: 23 letters and the space make 24.
  EXPECT_EQ(s[9].nome, std::string(24, 'x'));
  EXPECT_EQ(s[10].nome, "abcdefghijklmnopqrstuvw ");  // a cut after a space keeps it

  std::vector<Visual> muitos;
  for (int i = 0; i < 15; ++i) muitos.push_back({"v" + std::to_string(i), "", "", ""});
  s = visual::sanear_visuais(muitos);
  // At most 12 looks are kept, and the surplus is cut from the end: v0 to v11 stay.
  ASSERT_EQ(s.size(), 12u);
  EXPECT_EQ(s.back().nome, "v11");
}

// Tests the shape only: nome is required, the other three are optional, each must be a string, and
// unknown members are ignored. The skin "s" passes here although sanear_visuais would empty it. A
// null is not taken as absent, and one bad element refuses the whole list.
TEST(VisuaisDeJson, FormaDosElementos) {
  auto ok = visual::visuais_de_json(
      comum::json::parse(R"([{"nome": "a", "outro": 1}, {"nome": "b", "skin": "s", "capa": "c", "asas": "w"}])"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (std::vector<Visual>{{"a", "", "", ""}, {"b", "s", "c", "w"}}));
  for (const char* ruim : {R"({"nome": "a"})", R"([{"skin": ""}])", R"([{"nome": 1}])",
                           R"([{"nome": "a", "capa": null}])", R"([{"nome": "a", "asas": 2}])", R"(["a"])"})
    EXPECT_FALSE(visual::visuais_de_json(comum::json::parse(ruim))) << ruim;
}

TEST_F(GuardaRoupaNoDisco, VisuaisGravadosNaOrdemDosMembros) {
  EXPECT_TRUE(visual::ler_visuais(raiz_).empty());
  // The reply is the cleaned list that was stored, not the input: the name is trimmed, "treino"
  // goes as a repeat and "w.1" is emptied.
  auto r = visual::salvar_visuais(raiz_, {{" Treino", "", "c1", "w.1"}, {"treino", "", "", ""}});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<Visual>{{"Treino", "", "c1", ""}}));
  // Compares the exact text, so the member order, the two-space indent and the lack of a final
  // newline are all fixed.
  EXPECT_EQ(
      ler(agente() / "visuais.json"),
      "[\n  {\n    \"nome\": \"Treino\",\n    \"skin\": \"\",\n    \"capa\": \"c1\",\n    \"asas\": \"\"\n  }\n]");
  EXPECT_EQ(visual::ler_visuais(raiz_), *r);
  // Read back through the clean-up; a broken file reads as no looks and stays.
  gravar(agente() / "visuais.json", R"([{"nome": "a"}, {"nome": "A", "skin": "assets/skins/.."}])");
  EXPECT_EQ(visual::ler_visuais(raiz_), (std::vector<Visual>{{"a", "", "", ""}}));
  for (const char* ruim : {"[{\"nome\": 1}]", "{}", "[", ""}) {
    gravar(agente() / "visuais.json", ruim);
    EXPECT_TRUE(visual::ler_visuais(raiz_).empty()) << ruim;
    // Reading must not rewrite or remove a file it cannot use.
    EXPECT_EQ(ler(agente() / "visuais.json"), ruim);
  }
}

// visual.properties (polled by the running agent) and visuais.json are replaced whole: a reader
// that opened the old file keeps reading the old text, never a truncated or half-written one.
TEST_F(GuardaRoupaNoDisco, GravacoesTrocamOArquivoInteiro) {
  ASSERT_TRUE(visual::vestir(raiz_, std::optional<std::string>("c1"), std::nullopt));
  ASSERT_TRUE(visual::salvar_visuais(raiz_, {{"Treino", "", "c1", ""}}));
  for (const char* nome : {"visual.properties", "visuais.json"}) {
    // The text a reader holding the old file must still get after the next save.
    const std::string antes = ler(agente() / nome);
    // Opened before the second save on purpose. A descriptor stays tied to the file it opened, so
    // after a replacement by rename it still reads the old content, while rewriting in place would
    // show through it.
    const int leitor = ::open((agente() / nome).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(leitor, 0) << nome;
    if (std::string(nome) == "visual.properties")
      ASSERT_TRUE(visual::vestir(raiz_, std::optional<std::string>("c2"), std::optional<std::string>("w2")));
    else ASSERT_TRUE(visual::salvar_visuais(raiz_, {{"Outro", "", "", ""}, {"Mais um", "", "c2", ""}}));
    std::string visto(4096, '\0');
    const ssize_t n = ::read(leitor, visto.data(), visto.size());
    ::close(leitor);
    // A failed read returns -1 and becomes an empty string, which then fails the comparison.
    visto.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(visto, antes) << nome;
    // Opening the path anew must give the new text. Without this, a save that did nothing would
    // pass the check above.
    EXPECT_NE(ler(agente() / nome), antes) << nome;
  }
  // The temporary files must be gone once a save has finished.
  EXPECT_FALSE(fs::exists(agente() / ".visual.properties.tmp"));
  EXPECT_FALSE(fs::exists(agente() / ".visuais.json.tmp"));
}

}  // namespace
