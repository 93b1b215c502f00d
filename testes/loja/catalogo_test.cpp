// The catalogue reader: each field rule, the 100 entries looked at, the rounding of cents and
// the reply's `ok`; then the route itself on the fake network.
#include <gtest/gtest.h>

#include "configuracao/configuracao.hpp"
#include "loja/loja.hpp"
#include "testes/api/rede.hpp"

namespace {

using comum::json;

// A complete entry that passes each field rule, with no description, so the table's first case
// also shows that field is optional. Each call builds a new object, which lets a test change one
// field without touching the others.
json valido() { return {{"produto", "vip_ouro"}, {"categoria", "vip"}, {"nome", "VIP Ouro"}, {"preco", 79.9}}; }

TEST(LerProduto, RegrasDeCadaCampo) {
  // Length is measured differently for the two texts. 255 letters plus one trailing space are
  // refused, so the description is counted before trimming, while a name of 80 characters still
  // passes with blanks around it, so the name is counted after.
  const std::string d255(255, 'd');
  // The 160 bytes pass the 80 limit because the name is counted in characters; one more letter
  // makes 81 and is refused.
  std::string e80;  // 80 characters, 160 bytes
  for (int i = 0; i < 80; ++i) e80 += "\u00e9";
  struct Caso {
    const char* rotulo;
    json mudanca;  // merged into a valid entry; a null member removes it
    bool aceito;
    // Compared only for accepted entries, so refused cases leave it at 0. Prices round to the
    // nearest cent of the value the double really holds: 0.285 sits just under its decimal form
    // and gives 28, 1.005 likewise gives 100, and 0.005 gives 1.
    std::uint64_t centavos = 0;
  } casos[] = {
      {"valido", json::object(), true, 7990},
      {"maiuscula no codigo", {{"produto", "Vip_ouro"}}, false},
      {"codigo vazio", {{"produto", ""}}, false},
      {"codigo de 40", {{"produto", std::string(40, 'a')}}, true, 7990},
      {"codigo de 41", {{"produto", std::string(41, 'a')}}, false},
      {"codigo com hifen", {{"produto", "vip-ouro"}}, false},
      {"codigo numero", {{"produto", 5}}, false},
      {"categoria com letra a mais", {{"categoria", "vips"}}, false},
      {"categoria em maiusculas", {{"categoria", "VIP"}}, false},
      {"cada categoria: creditos", {{"categoria", "creditos"}}, true, 7990},
      {"cada categoria: booster", {{"categoria", "booster"}}, true, 7990},
      {"cada categoria: extra", {{"categoria", "extra"}}, true, 7990},
      {"nome so de brancos", {{"nome", " \t\u00a0\u3000 "}}, false},
      {"nome de 80 caracteres entre brancos", {{"nome", "  " + e80 + " "}}, true, 7990},
      {"nome de 81 caracteres", {{"nome", e80 + "e"}}, false},
      {"sem nome", {{"nome", nullptr}}, false},
      {"descricao numero", {{"descricao", 5}}, false},
      {"descricao de 255", {{"descricao", d255}}, true, 7990},
      {"descricao de 255 e brancos", {{"descricao", d255 + " "}}, false},
      {"preco zero", {{"preco", 0}}, false},
      {"preco negativo", {{"preco", -1}}, false},
      {"preco acima do teto", {{"preco", 100000.01}}, false},
      {"preco como texto", {{"preco", "10"}}, false},
      {"preco booleano", {{"preco", true}}, false},
      {"preco ausente", {{"preco", nullptr}}, false},
      {"preco no teto", {{"preco", 100000}}, true, 10000000},
      {"preco inteiro", {{"preco", 5}}, true, 500},
      {"0.285 em double", {{"preco", 0.285}}, true, 28},
      {"19.995 em double", {{"preco", 19.995}}, true, 2000},
      {"1.005 em double", {{"preco", 1.005}}, true, 100},
      {"meio centavo sobe", {{"preco", 0.005}}, true, 1},
  };
  for (auto& c : casos) {
    json e = valido();
    for (auto& [k, v] : c.mudanca.items()) {
      // Because null means removal here, this table cannot send an explicit null; the next test
      // does that for the description by assigning it directly.
      if (v.is_null()) e.erase(k);
      else e[k] = v;
    }
    auto p = loja::ler_produto(e);
    // An ASSERT, so the first wrong verdict ends the test and the label tells which case it was.
    ASSERT_EQ(p.has_value(), c.aceito) << c.rotulo;
    if (p) {
      EXPECT_EQ(p->centavos, c.centavos) << c.rotulo;
    }
  }
  // An array is refused even when its only element is a valid entry: the reader wants the object
  // itself and does not unwrap.
  EXPECT_FALSE(loja::ler_produto(json::array({valido()})));
  EXPECT_FALSE(loja::ler_produto("vip_ouro"));
}

TEST(LerProduto, NomeEDescricaoAparados) {
  json e = valido();
  // Trimming covers Unicode spaces such as U+2003 as well as ASCII blanks and line breaks, at both
  // ends.
  e["nome"] = "\u2003 VIP Ouro \n";
  e["descricao"] = "  30 dias\t";
  auto p = loja::ler_produto(e);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->nome, "VIP Ouro");
  EXPECT_EQ(p->descricao, "30 dias");
  // Null and all blanks both count as no description and keep the product, whereas a description
  // of the wrong type, such as the number 5 in the table above, refuses the entry.
  for (json d : {json(nullptr), json("   ")}) {
    e["descricao"] = d;
    auto q = loja::ler_produto(e);
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->descricao);
    EXPECT_TRUE(loja::para_json(*q)["descricao"].is_null());
  }
}

TEST(LerCatalogo, OkAbertaEOsCemPrimeiros) {
  // The invalid entries come first, so the position of the first valid one is known: with 99
  // invalid it is entry 100.
  auto lista = [](int invalidos, int validos) {
    json v = json::array();
    for (int i = 0; i < invalidos; ++i) v.push_back({{"produto", "X"}});
    for (int i = 0; i < validos; ++i) v.push_back(valido());
    return v;
  };
  // Gives -1 for a refused reply, which keeps it apart from an accepted catalogue with 0 products.
  auto n = [](const json& r) {
    auto c = loja::ler_catalogo(r);
    return c ? static_cast<int>(c->produtos.size()) : -1;
  };
  EXPECT_EQ(n({{"ok", true}, {"produtos", lista(0, 120)}}), 100);
  // The limit counts entries looked at, not products accepted: 100 bad ones use it up and the 20
  // good ones after them are not reached. With 99 bad ones exactly one good entry still fits.
  EXPECT_EQ(n({{"ok", true}, {"produtos", lista(100, 20)}}), 0);
  EXPECT_EQ(n({{"ok", true}, {"produtos", lista(99, 20)}}), 1);
  // A list that is missing or of the wrong type reads as empty and does not refuse the reply.
  EXPECT_EQ(n({{"ok", true}, {"produtos", "x"}}), 0);
  EXPECT_EQ(n({{"ok", true}}), 0);

  // Only a boolean true counts, for `ok` and `aberta` alike, but the outcome differs: a wrong
  // `aberta` reads as a closed shop, a wrong or absent `ok` refuses the reply. The server's `erro`
  // is passed on when it is text; otherwise the code is erro_interno.
  struct Caso {
    json resposta;
    const char* erro;  // nullptr: accepted
    bool aberta = false;
  } casos[] = {
      {{{"ok", true}, {"aberta", true}}, nullptr, true},
      {{{"ok", true}, {"aberta", "true"}}, nullptr, false},
      {{{"ok", true}, {"aberta", 1}}, nullptr, false},
      {{{"ok", 1}, {"produtos", lista(0, 2)}}, "erro_interno"},
      {{{"ok", "true"}}, "erro_interno"},
      {{{"produtos", lista(0, 2)}}, "erro_interno"},
      {{{"ok", false}, {"erro", "loja_fechada"}}, "loja_fechada"},
      {{{"ok", false}, {"erro", 7}}, "erro_interno"},
      {json::array({1}), "erro_interno"},
  };
  for (auto& c : casos) {
    auto r = loja::ler_catalogo(c.resposta);
    auto rotulo = c.resposta.dump();
    if (c.erro) {
      ASSERT_FALSE(r) << rotulo;
      EXPECT_EQ(r.error(), c.erro) << rotulo;
    } else {
      ASSERT_TRUE(r) << rotulo;
      EXPECT_EQ(r->aberta, c.aberta) << rotulo;
    }
  }
}

class BuscarCatalogo : public testes::ComRedeFalsa {};

TEST_F(BuscarCatalogo, RotaDaRedeFalsa) {
  auto c = loja::buscar_catalogo(configuracao::atual());
  ASSERT_TRUE(c) << c.error();
  EXPECT_TRUE(c->aberta);
  // An ASSERT, since the next check indexes entry 10.
  ASSERT_EQ(c->produtos.size(), 16u);
  // The whole object is compared, so a field added to the output or renamed fails here. The price
  // leaves as whole cents: 184990 stands for 1849.90.
  EXPECT_EQ(loja::para_json(c->produtos[10]), (json{{"produto", "creditos_25000"},
                                                    {"categoria", "creditos"},
                                                    {"nome", "25.000 créditos"},
                                                    {"descricao", "O maior pacote"},
                                                    {"centavos", 184990}}));
  auto p = pedidos();
  // Exactly one request is expected for one call, and it carries no authorization header, so the
  // catalogue can be fetched without a session.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["metodo"], "GET");
  EXPECT_EQ(p[0]["caminho"], "/loja/catalogo");
  EXPECT_FALSE(p[0]["cabecalhos"].contains("authorization"));
}

TEST_F(BuscarCatalogo, RoteiroEFalhas) {
  // The second entry, the number 5, is dropped without failing the reply, leaving one product.
  ASSERT_TRUE(rede.controle("catalogo", {{"aberta", false}, {"produtos", json::array({valido(), 5})}}));
  auto c = loja::buscar_catalogo(configuracao::atual());
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->aberta);
  EXPECT_EQ(c->produtos.size(), 1u);

  // The body's own error code is kept although the status is 503. A body that is not JSON gives
  // erro_interno, and a reset connection gives sem_conexao, so callers can tell the three apart.
  ASSERT_TRUE(rede.controle("catalogo", {{"status", 503}, {"corpo", {{"ok", false}, {"erro", "manutencao"}}}}));
  EXPECT_EQ(loja::buscar_catalogo(configuracao::atual()).error(), "manutencao");
  ASSERT_TRUE(rede.controle("catalogo", {{"corpo", "<html>"}}));
  EXPECT_EQ(loja::buscar_catalogo(configuracao::atual()).error(), "erro_interno");
  falha({{"caminho", "/loja/catalogo"}, {"resetar", true}});
  EXPECT_EQ(loja::buscar_catalogo(configuracao::atual()).error(), "sem_conexao");
  // A default catalogue is a closed shop with an empty array, not a null list.
  EXPECT_EQ(loja::para_json(loja::Catalogo{}), (json{{"ok", true}, {"aberta", false}, {"produtos", json::array()}}));
}

}  // namespace
