/*
 * Checks how a reply of the API becomes a Jogador and how that record is written back as JSON.
 * Fields of a wrong type keep their default and large numbers are cut to a ceiling. The nick test
 * goes on through sucesso_de_login into the process-wide session, to show that a refused nick does
 * not get there either.
 */
#include "api/jogador.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "api/sessao.hpp"
#include "comum/json.hpp"
#include "testes/api/nicks.hpp"

namespace {

using api::Jogador;

TEST(Jogador, MapeiaTiposTetosEPadroes) {
  // Counts must be written as integers: id 2.0 and 1e3 leave 0, and so does -5, while 99999999999
  // is cut to 4294967295. In the same way progresso 250 becomes 100, numero 300 becomes 255 and
  // vip_dias 20000 becomes 9999.
  struct Caso {
    const char* entrada;
    // States only what differs from the defaults, so a change in a field the row does not mention
    // also fails, such as skin "outra" replacing "padrao".
    std::function<void(Jogador&)> esperado;  // applied to the record of defaults
  } casos[] = {
      {"null", [](Jogador&) {}},
      {"[1,2]", [](Jogador&) {}},
      {R"({"id":7,"nick":"Ana","email":"a@b","perfil":"p"})",
       [](Jogador& j) { j.id = 7, j.nick = "Ana", j.email = "a@b", j.perfil = "p"; }},
      {R"({"id":-5,"nick":3,"email":null,"perfil":true})", [](Jogador&) {}},
      {R"({"id":2.0})", [](Jogador&) {}},
      {R"({"id":1e3})", [](Jogador&) {}},
      {R"({"id":99999999999})", [](Jogador& j) { j.id = 4294967295u; }},
      {R"({"marca":{"nome":"Ferro","numero":3,"progresso":250,"proxima":{"nome":"Ouro"}}})",
       [](Jogador& j) { j.rank = "Ferro", j.rank_numero = 3, j.progresso = 100, j.proximo_rank = "Ouro"; }},
      {R"({"marca":{"numero":300,"progresso":-1,"proxima":"Ouro"}})", [](Jogador& j) { j.rank_numero = 255; }},
      {R"({"marca":"Ferro"})", [](Jogador&) {}},
      {R"({"vip":"vip+","vip_dias":20000})", [](Jogador& j) { j.vip = "VIP+", j.vip_dias = 9999; }},
      {R"({"vip":false,"vip_dias":12})", [](Jogador& j) { j.vip_dias = 12; }},
      {R"({"desde":"2023-04-17T10:00:00Z"})", [](Jogador& j) { j.desde = "04/2023"; }},
      {R"({"desde":"2023-04"})", [](Jogador& j) { j.desde = "04/2023"; }},
      {R"({"desde":"2023"})", [](Jogador&) {}},
      {R"({"desde":"2023-4é"})", [](Jogador&) {}},  // the month cut ends inside a character
      {R"({"desde":"202é-04"})", [](Jogador&) {}},  // so does the year cut
      {R"({"cargo":""})", [](Jogador& j) { j.cargo = ""; }},
      {R"({"cargo":"moderador"})", [](Jogador& j) { j.cargo = "moderador"; }},
      {R"({"cargo":1})", [](Jogador&) {}},
      {R"({"cla":"QVL"})", [](Jogador&) {}},
      {R"({"cla":{"tag":"QVL"}})", [](Jogador& j) { j.cla = "QVL"; }},
      {R"({"cla":{"tag":5}})", [](Jogador&) {}},
      {R"({"avatar":"https://x/a.png","badge":"fundador","skin":"outra"})",
       [](Jogador& j) { j.avatar = "https://x/a.png", j.badge = "fundador"; }},
  };
  for (auto& c : casos) {
    Jogador esperado;
    c.esperado(esperado);
    auto entrada = comum::ler_json(c.entrada);
    // Makes sure the row itself parses, so that a slip in the table is not taken for a mapping
    // error.
    ASSERT_TRUE(entrada) << c.entrada;
    EXPECT_EQ(comum::escrever_json(api::para_json(api::ler_jogador(*entrada))),
              comum::escrever_json(api::para_json(esperado)))
        << c.entrada;
  }
}

// A nick goes to the game's command line: outside the game's rule, neither the record nor the
// session keeps it.
TEST(Jogador, NickForaDaRegraDoJogoNaoFica) {
  for (const auto& c : testes::casos_de_nick()) {
    SCOPED_TRACE(c.caso);
    const comum::json jogador = {{"nick", c.nick}};
    EXPECT_EQ(api::ler_jogador(jogador).nick, c.valido ? c.nick : "");
    // An older nick is put in place first, because a refused one must clear it and not leave
    // "Anterior" beside the new token.
    api::sessao().nick.definir("Anterior");
    auto r = api::sucesso_de_login({{"token", "t"}, {"jogador", jogador}});
    // A bad nick does not fail the login, but sessao_ativa turns false because no nick is held.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(api::nick_da_sessao(), c.valido ? std::optional(c.nick) : std::nullopt);
    EXPECT_EQ(api::sessao_ativa(), c.valido);
  }
  // This test has no fixture to clear the shared cells.
  api::sessao().token.limpar();
  api::sessao().nick.limpar();
}

TEST(Jogador, SerializaAsDezesseisChavesEmOrdem) {
  // The whole text is compared, which fixes the key order and the kinds of default: null for vip,
  // avatar, badge and cla, a word for skin and cargo, "" for the other texts.
  EXPECT_EQ(comum::escrever_json(api::para_json(Jogador{})),
            R"({"id":0,"nick":"","email":"","rank":"","rank_numero":0,"proximo_rank":"","progresso":0,)"
            R"("vip":null,"vip_dias":0,"skin":"padrao","desde":"","cargo":"jogador","avatar":null,)"
            R"("badge":null,"cla":null,"perfil":""})");
}

}  // namespace
