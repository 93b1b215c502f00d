/*
 * Checks which keys and values a profile may hold, how one is cleaned, and how profiles are
 * stored, read from the live files and applied to them. Cleaning trims names and drops bad
 * entries, and its effect shows on loading, saving and applying alike. Applying writes
 * config.properties first; the options then go to options.txt when the game is closed, or to a
 * pending file when it is open. The file tests work under the root folder set up by their fixture.
 */
#include "jogo/perfis.hpp"

#include <gtest/gtest.h>

#include "jogo/propriedades.hpp"
#include "pasta_temporaria.hpp"

namespace {

using jogo::Perfil;
using Mapa = std::map<std::string, std::string>;

TEST(ChavesEValoresDePerfil, Tabela) {
  // "modulo." is 7 bytes, so 41 more make 48, the longest key accepted here; one more "a" is
  // refused.
  const std::string k48 = "modulo." + std::string(41, 'a');
  // Keys are trimmed before the check, including the no-break space \xC2\xA0, but a space inside
  // makes them invalid. A bare "modulo." passes, while autoclick is refused at either depth.
  struct Caso {
    std::string chave;
    bool valida;
  } chaves[] = {
      {"modulo.fps", true},
      {"modulo.", true},
      {"modulo.a_b.c9", true},
      {" \tmira.cor \xC2\xA0", true},
      {"nomes.distancia", true},
      {k48, true},
      {k48 + "a", false},
      {"modulo.autoclick", false},
      {"modulo.x.autoclick", false},
      {"Modulo.fps", false},
      {"modulo.Fps", false},
      {"modulo.a-b", false},
      {"hud.info", false},
      {"mira.cor2", false},
      {"autoclick.tecla", false},
      {"", false},
      {"  ", false},
      {"modulo .x", false},
  };
  for (auto& c : chaves) EXPECT_EQ(jogo::chave_de_perfil_valida(c.chave), c.valida) << c.chave;

  // Option names get no trimming and must match in case, unlike the padded key above. A value may
  // be empty or up to 16 characters long: sixteen 9s pass and seventeen fail.
  struct Par {
    const char* chave;
    std::string valor;
    bool valido;
  } pares[] = {
      {"fancyGraphics", "true", true},
      {"ao", "", true},
      {"viewDistance", "aZ09.-", true},
      {"fpsLimit", std::string(16, '9'), true},
      {"fpsLimit", std::string(17, '9'), false},
      {"ao", "1 ", false},
      {"ao", "#1", false},
      {"ao", "\xC3\xA9", false},
      {"fancygraphics", "true", false},
      {" fancyGraphics", "true", false},
      {"fancyGraphics ", "true", false},
      {"skin", "x", false},
  };
  for (auto& p : pares) EXPECT_EQ(jogo::par_de_opcao_valido(p.chave, p.valor), p.valido) << p.chave << "=" << p.valor;
}

TEST(SanearPerfil, NomeChavesEOpcoes) {
  // No value means the name was blank after trimming, which includes the wide space \xE3\x80\x80.
  // Each line-break character turns into one space, so "\r\n" leaves two. The limit of 24 counts
  // characters: 24 times \xC3\xA9 is 48 bytes and still fits.
  struct Caso {
    std::string nome;
    std::optional<std::string> esperado;
  } nomes[] = {
      {" \r\n\t\xE3\x80\x80 ", std::nullopt},
      {"", std::nullopt},
      {"  PvP  ", "PvP"},
      {"a\nb\r\nc", "a b  c"},
      // 30 two-byte characters keep their first 24.
      {[] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "\xC3\xA9";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 24; ++i) s += "\xC3\xA9";
         return s;
       }()},
      // The cut is not trimmed again.
      {std::string(23, 'x') + " yz", std::string(23, 'x') + " "},
  };
  for (auto& c : nomes) {
    auto p = jogo::sanear_perfil({.nome = c.nome, .valores = {}, .opcoes = {}});
    EXPECT_EQ(p ? std::optional(p->nome) : std::nullopt, c.esperado) << c.nome;
  }

  // A bad entry is dropped alone and the profile survives. " mira.cor " is stored trimmed, but "
  // ao" is dropped, so it cannot replace the "1" of "ao". "a b" and "x y" fail on their values,
  // while the empty video.antialias stays.
  auto p = jogo::sanear_perfil({.nome = "x",
                                .valores = {{" mira.cor ", "2"},
                                            {"modulo.fps", "1"},
                                            {"modulo.autoclick", "1"},
                                            {"modulo.cps", "a b"},
                                            {"hud.info", "1"},
                                            {"video.antialias", ""}},
                                .opcoes = {{"ao", "1"}, {" ao", "0"}, {"Clouds", "true"}, {"particles", "x y"}}});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->valores, (Mapa{{"mira.cor", "2"}, {"modulo.fps", "1"}, {"video.antialias", ""}}));
  EXPECT_EQ(p->opcoes, (Mapa{{"ao", "1"}}));
  EXPECT_EQ(jogo::sanear_perfil(*p), p);
}

// The names count up from primeiro: numerados(10, 1) gives p1 to p10, all with a valid setting.
std::vector<Perfil> numerados(int n, int primeiro = 0) {
  std::vector<Perfil> v;
  for (int i = primeiro; i < primeiro + n; ++i) v.push_back({"p" + std::to_string(i), {{"modulo.fps", "1"}}, {}});
  return v;
}

std::vector<std::string> nomes_de(const std::vector<Perfil>& v) {
  std::vector<std::string> s;
  for (auto& p : v) s.push_back(p.nome);
  return s;
}

class Perfis : public testes::PastaTemporaria {
 protected:
  std::filesystem::path arquivo() const { return agente() / "perfis.json"; }
};

TEST_F(Perfis, LeituraDoArquivo) {
  EXPECT_TRUE(jogo::ler_perfis(raiz_).empty());  // no file
  std::string doze = "[";
  for (int i = 0; i < 12; ++i) doze += (i ? "," : "") + std::string("{\"nome\":\"p") + std::to_string(i) + "\"}";
  doze += "]";
  // One malformed entry empties the whole list: a repeated member, a missing name, a wrong type. A
  // blank name only skips its own entry, so a and b survive around it. Unknown members such as
  // "outro" are ignored.
  struct Caso {
    std::string texto;
    std::vector<std::string> nomes;
  } casos[] = {
      {"[]", {}},
      {" \n\t[{\"nome\":\"a\",\"outro\":[1],\"valores\":{\"modulo.fps\":\"1\"}}]", {"a"}},
      {"[{\"nome\":\"a\"},{\"nome\":\"  \"},{\"nome\":\"b\",\"opcoes\":{}}]", {"a", "b"}},
      {doze, {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"}},
      {"[{\"nome\":\"a\",\"nome\":\"b\"}]", {}},
      {"[{\"nome\":\"a\",\"valores\":{\"modulo.x\":\"1\",\"modulo.x\":\"0\"}}]", {}},
      {"[{\"nome\":\"a\"},{\"nome\":1}]", {}},
      {"[{\"nome\":\"a\"},{\"valores\":{}}]", {}},
      {"[{\"nome\":\"a\",\"valores\":{\"modulo.fps\":1}}]", {}},
      {"[{\"nome\":\"a\",\"opcoes\":[]}]", {}},
      {"[{\"nome\":\"a\",\"opcoes\":null}]", {}},
      {"[{\"nome\":\"a\"},3]", {}},
      {"{\"nome\":\"a\"}", {}},
      {"[{\"nome\":\"a\"}] x", {}},
      {"[{\"nome\":\"a\"}", {}},
  };
  for (auto& c : casos) {
    gravar(arquivo(), c.texto);
    EXPECT_EQ(nomes_de(jogo::ler_perfis(raiz_)), c.nomes) << c.texto;
  }
  gravar(arquivo(),
         " [{\"nome\":\"  Meu\\nperfil \",\"valores\":{\" mira.cor\":\"3\",\"hud.x\":\"1\"},"
         "\"opcoes\":{\"ao\":\"1\",\"AO\":\"1\"}}]");
  EXPECT_EQ(jogo::ler_perfis(raiz_), (std::vector<Perfil>{{"Meu perfil", {{"mira.cor", "3"}}, {{"ao", "1"}}}}));
}

TEST_F(Perfis, SalvarGuardaOsDezPrimeirosValidosNoFormatoDoArquivo) {
  auto doze = jogo::salvar_perfis(raiz_, numerados(12));
  ASSERT_TRUE(doze) << doze.error();
  EXPECT_EQ(nomes_de(*doze), nomes_de(numerados(10)));
  EXPECT_EQ(jogo::ler_perfis(raiz_), *doze);

  // Eleven profiles with a blank name in front. Invalid ones go before the count of ten is taken,
  // so p10 still fits; cutting first would lose it.
  auto onze = numerados(10, 1);
  onze.insert(onze.begin(), Perfil{" \n ", {{"modulo.fps", "1"}}, {}});
  auto salvos = jogo::salvar_perfis(raiz_, onze);
  ASSERT_TRUE(salvos);
  EXPECT_EQ(nomes_de(*salvos), nomes_de(numerados(10, 1)));
  EXPECT_EQ(jogo::ler_perfis(raiz_), *salvos);

  // Names are not made unique; maps come out in key order, empty ones as {}.
  std::vector<Perfil> dois{{"PvP", {{"modulo.b", "1"}, {"modulo.a", "0"}, {"hud.x", "1"}}, {}},
                           {"PvP", {}, {{"clouds", "false"}, {"ao", "1"}}}};
  ASSERT_TRUE(jogo::salvar_perfis(raiz_, dois));
  EXPECT_EQ(ler(arquivo()),
            "[\n"
            "  {\n"
            "    \"nome\": \"PvP\",\n"
            "    \"valores\": {\n"
            "      \"modulo.a\": \"0\",\n"
            "      \"modulo.b\": \"1\"\n"
            "    },\n"
            "    \"opcoes\": {}\n"
            "  },\n"
            "  {\n"
            "    \"nome\": \"PvP\",\n"
            "    \"valores\": {},\n"
            "    \"opcoes\": {\n"
            "      \"ao\": \"1\",\n"
            "      \"clouds\": \"false\"\n"
            "    }\n"
            "  }\n"
            "]");
  ASSERT_TRUE(jogo::salvar_perfis(raiz_, {}));
  EXPECT_EQ(ler(arquivo()), "[]");
}

TEST_F(Perfis, SalvarRejeitaComOErroDoSistema) {
  // The agent folder cannot be created where a file stands.
  gravar(agente(), "x");
  auto r = jogo::salvar_perfis(raiz_, numerados(1));
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("quorvel"), std::string::npos) << r.error();

  std::filesystem::remove(agente());
  std::filesystem::create_directories(arquivo());
  EXPECT_FALSE(jogo::salvar_perfis(raiz_, numerados(1)));
}

TEST_F(Perfis, AtualLeOsDoisArquivos) {
  EXPECT_EQ(jogo::perfil_atual(raiz_), (Perfil{"Atual", {}, {}}));
  // Spaces around key and value go, and the last modulo.cps wins. Left out are the commented line,
  // keys a profile may not hold, mira.cor for its value, modulo.grama for lacking a "=", and
  // video.antialias for its second "=".
  gravar(agente() / "config.properties",
         "#modulo.sombras=1\n"
         " modulo.fps = 1 \r\n"
         "modulo.cps=1\n"
         "modulo.cps=0\n"
         "mira.cor=\\#12\n"
         "hud.info=0.1\n"
         "modulo.autoclick=1\n"
         "modulo.grama\n"
         "video.antialias=8=8\n"
         "nomes.distancia=");
  // Here only the line ending is stripped, so " clouds" is no known name and " false " no valid
  // value; the later fancyGraphics line counts. viewDistance is refused for its second colon. The
  // last line needs no line break.
  gravar(raiz_ / "options.txt",
         "ao:1\r\n"
         " clouds:true\n"
         "fancyGraphics: false \n"
         "fancyGraphics:true\n"
         "viewDistance:1:2\n"
         "particles\n"
         "lang:pt_BR\n"
         "fpsLimit:");
  EXPECT_EQ(jogo::perfil_atual(raiz_), (Perfil{"Atual",
                                               {{"modulo.fps", "1"}, {"modulo.cps", "0"}, {"nomes.distancia", ""}},
                                               {{"ao", "1"}, {"fancyGraphics", "true"}, {"fpsLimit", ""}}}));

  // A file that is not UTF-8 gives nothing, whatever its lines.
  gravar(agente() / "config.properties", "modulo.fps=1\n\xFF\n");
  // \xC3 opens a two-byte character that the line break leaves unfinished, so the good ao line is
  // lost with it.
  gravar(raiz_ / "options.txt", "ao:1\n\xC3\n");
  EXPECT_EQ(jogo::perfil_atual(raiz_), (Perfil{"Atual", {}, {}}));
}

class Aplicar : public testes::PastaTemporaria {
 protected:
  void SetUp() override {
    // The base must run first: the paths below are built on raiz_.
    testes::PastaTemporaria::SetUp();
    gravar(config(), "# c\r\nmodulo.fps=0\n  modulo.cps = 1\nhud.info=0.1");
    gravar(opcoes(), "ao:0\nfancyGraphics:true\nlang:pt_BR\n");
    gravar(pendentes(), "clouds:false\n");
  }
  std::filesystem::path config() const { return agente() / "config.properties"; }
  std::filesystem::path opcoes() const { return raiz_ / "options.txt"; }
  std::filesystem::path pendentes() const { return agente() / "opcoes-pendentes.txt"; }

  // modulo.fps, modulo.cps and ao replace existing lines; modulo.mira and viewDistance have none
  // yet and are appended.
  const Perfil pvp{
      "PvP", {{"modulo.fps", "1"}, {"modulo.cps", "0"}, {"modulo.mira", "1"}}, {{"viewDistance", "2"}, {"ao", "1"}}};
  // Changed lines stay in their place and lose their padding, hud.info is kept, new keys follow at
  // the end, and every line ends in \n.
  const std::string config_pvp = "# c\nmodulo.fps=1\nmodulo.cps=0\nhud.info=0.1\nmodulo.mira=1\n";
};

TEST_F(Aplicar, ComOJogoAbertoAsOpcoesEsperamNoArquivoPendente) {
  auto r = jogo::aplicar_perfil(raiz_, pvp, true);
  ASSERT_TRUE(r) << r.error();
  // False means the options are still waiting; the settings are already in config.properties.
  EXPECT_FALSE(*r);
  EXPECT_EQ(ler(config()), config_pvp);
  EXPECT_EQ(ler(pendentes()), "ao:1\nviewDistance:2\n");
  EXPECT_EQ(ler(opcoes()), "ao:0\nfancyGraphics:true\nlang:pt_BR\n");

  // A second profile replaces what the first left pending.
  r = jogo::aplicar_perfil(raiz_, {"Leve", {}, {{"particles", "2"}}}, true);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(ler(pendentes()), "particles:2\n");
  EXPECT_EQ(ler(config()), config_pvp);
}

TEST_F(Aplicar, ComOJogoFechadoAsOpcoesVaoParaOOptionsEOPendenteSome) {
  auto r = jogo::aplicar_perfil(raiz_, pvp, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(*r);
  EXPECT_EQ(ler(config()), config_pvp);
  // ao is changed where it stands and viewDistance is added at the end. The old pending
  // clouds:false is thrown away with its file, not merged in.
  EXPECT_EQ(ler(opcoes()), "ao:1\nfancyGraphics:true\nlang:pt_BR\nviewDistance:2\n");
  EXPECT_FALSE(std::filesystem::exists(pendentes()));
  EXPECT_FALSE(std::filesystem::exists(agente() / "config.properties.novo"));
}

TEST_F(Aplicar, SemOpcoesNaoTocaNoOptionsNemNoPendente) {
  for (bool rodando : {true, false}) {
    // "Ao" is dropped in cleaning, which leaves no options. Nothing has to wait then, so the
    // result is true even with the game open.
    auto r = jogo::aplicar_perfil(raiz_, {"Só módulos", {{"modulo.fps", "1"}}, {{"Ao", "1"}}}, rodando);
    ASSERT_TRUE(r);
    EXPECT_TRUE(*r) << rodando;
    EXPECT_EQ(ler(opcoes()), "ao:0\nfancyGraphics:true\nlang:pt_BR\n");
    EXPECT_EQ(ler(pendentes()), "clouds:false\n");
  }
  // modulo.cps is not in this profile and keeps its padding, unlike in config_pvp.
  EXPECT_EQ(ler(config()), "# c\nmodulo.fps=1\n  modulo.cps = 1\nhud.info=0.1\n");
}

TEST_F(Aplicar, ArquivosQueFaltamSaoCriados) {
  std::filesystem::remove_all(agente());
  std::filesystem::remove(opcoes());
  // Even without settings the file is created, empty.
  auto r = jogo::aplicar_perfil(raiz_, {"Vazio", {}, {}}, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(ler(config()), "");
  r = jogo::aplicar_perfil(raiz_, {"Bonito", {{"video.antialias", "8"}}, {{"fancyGraphics", "true"}}}, false);
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  EXPECT_EQ(ler(config()), "video.antialias=8\n");
  EXPECT_EQ(ler(opcoes()), "fancyGraphics:true\n");
}

TEST_F(Aplicar, LinhasQueNaoSaoUtf8FicamComoEstavam) {
  // \xE3 followed by "o" is not valid UTF-8. perfil_atual gives up on such a file, but applying
  // must carry the bytes over and still change the other lines.
  gravar(config(), "hud.nome=Jo\xE3o\nmodulo.fps=0\n");
  gravar(opcoes(), "lastServer:\xFF\xFE\nao:0\n");
  ASSERT_TRUE(jogo::aplicar_perfil(raiz_, pvp, false));
  EXPECT_EQ(ler(config()), "hud.nome=Jo\xE3o\nmodulo.fps=1\nmodulo.cps=0\nmodulo.mira=1\n");
  EXPECT_EQ(ler(opcoes()), "lastServer:\xFF\xFE\nao:1\nviewDistance:2\n");
}

TEST_F(Aplicar, RecusasEFalhas) {
  // With the folder gone, a refused name can be seen to fail before anything is created.
  std::filesystem::remove_all(agente());
  auto r = jogo::aplicar_perfil(raiz_, {" \r\n ", {{"modulo.fps", "1"}}, {{"ao", "1"}}}, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), jogo::PERFIL_SEM_NOME);
  EXPECT_FALSE(std::filesystem::exists(agente()));

  gravar(agente(), "um arquivo no lugar da pasta");
  r = jogo::aplicar_perfil(raiz_, pvp, false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("quorvel"), std::string::npos) << r.error();

  // What the earlier steps wrote stays written.
  std::filesystem::remove(agente());
  std::filesystem::remove(opcoes());
  // A folder at options.txt makes the second write fail, after config.properties is done.
  std::filesystem::create_directories(opcoes());
  r = jogo::aplicar_perfil(raiz_, pvp, false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("options.txt"), std::string::npos) << r.error();
  EXPECT_EQ(ler(config()), "modulo.cps=0\nmodulo.fps=1\nmodulo.mira=1\n");

  std::filesystem::create_directories(agente() / "opcoes-pendentes.txt");
  r = jogo::aplicar_perfil(raiz_, pvp, true);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("opcoes-pendentes.txt"), std::string::npos) << r.error();
}

}  // namespace
