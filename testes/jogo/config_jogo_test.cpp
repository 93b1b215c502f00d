/*
 * Checks how the launcher's game settings are validated, normalised, read and saved. The plain
 * tests feed one function at a time: the key names, then `sanear_config_jogo`, then the two
 * parsers that turn properties text or JSON into a `ConfigJogo`. The `Config` fixture then runs
 * whole reads and saves on a temporary folder, where one save touches config.properties, its JSON
 * copy launcher.json and the backup in the preferences. Reading falls back from one of these to
 * another, so the order in which a test creates and removes them decides which source it
 * exercises.
 */
#include "jogo/config_jogo.hpp"

#include <gtest/gtest.h>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/preferencias.hpp"
#include "pasta_temporaria.hpp"

namespace {

using comum::json;
using jogo::ConfigJogo;
using jogo::Macro;

constexpr const char* SERVIDOR = "jogar.quorvel.test:25603";

// Each accepted name adds 1 to the sum, so a name in the table that the check refused would leave
// the total short of 58.
TEST(TeclaValida, OsCinquentaEOitoNomes) {
  int validos = 0;
  for (auto n : jogo::NOMES_DE_TECLA) validos += jogo::tecla_valida(n);
  EXPECT_EQ(validos, 58);
  // Letter case and outer spaces do not matter in a key name.
  for (const char* t : {" f5 ", "numpad9", "z", "0", "F12"}) EXPECT_TRUE(jogo::tecla_valida(t)) << t;
  // Beyond case and spaces the name has to match exactly: F01 and F+1 do not pass as F1, and
  // MOUSE4 is refused here although the auto-click takes it as its key.
  for (const char* t : {"F13", "F0", "F01", "F+1", "NUMPAD10", "AB", "", " ", "MOUSE4", "\xC3\xA9"})
    EXPECT_FALSE(jogo::tecla_valida(t)) << t;
  EXPECT_EQ(jogo::TABELA_MODULOS.size(), 59u);
}

// False means the launcher writes the key itself, so a save drops the old line; true means the key
// is carried over. macro.41.tecla counts as the launcher's although the parser ignores that macro,
// while servidor2 and a bare modulo show that near matches are left to the other side.
TEST(ChaveAvulsa, Tabela) {
  for (const char* k : {"modulo.capas", "macro.41.tecla", "autoclick.x", "servidor", "zoom.tecla", "brilho.tecla",
                        "agachar.tecla", "andar.tecla"})
    EXPECT_FALSE(jogo::chave_avulsa(k)) << k;
  for (const char* k : {"hud.info", "freelook.tecla", "placar.tecla", "video.antialias", "servidor2", "modulo", ""})
    EXPECT_TRUE(jogo::chave_avulsa(k)) << k;
}

TEST(Sanear, MacrosAutoClickETeclas) {
  ConfigJogo c;
  // Of these four, only fps and anim_portal survive; capas and ping_tab are dropped, whatever
  // their value.
  c.modulos = {{"fps", true}, {"capas", true}, {"ping_tab", false}, {"anim_portal", false}};
  // 25 valid macros with invalid ones between them.
  for (int i = 0; i < 25; ++i) {
    // The key " a " comes out as A. Entries 0 and 1 are replaced below, which works because the
    // first invalid macro is inserted later, at index 3.
    c.macros.push_back({" a ", "/m" + std::to_string(i)});
    if (i == 2) c.macros.push_back({"F13", "/x"});
    if (i == 4) c.macros.push_back({"NUMPAD10", "/x"});
    if (i == 6) c.macros.push_back({"F01", "/x"});
    if (i == 8) c.macros.push_back({"B", "/"});
    if (i == 10) c.macros.push_back({"B", "diga oi"});
    if (i == 12) c.macros.push_back({"B", "  \r\n "});
  }
  c.macros[0] = {" f5 ", "  /g ola\r\nmundo  "};
  std::string longo = "/";
  // The limit counts characters here and not bytes: 150 characters are cut to 100, the slash and
  // 99 letters of two bytes each, which is the 199-byte prefix expected below.
  for (int i = 0; i < 149; ++i) longo += "\xC3\xA9";  // 150 characters, 299 bytes
  c.macros[1] = {"numpad3", longo};
  c.autoclick = {"mouse5", "DIR", 0};
  c.zoom_tecla = " x ";
  c.brilho_tecla = "F13";
  c.agachar_tecla = "";
  c.andar_tecla = "numpad0";

  ConfigJogo s = jogo::sanear_config_jogo(c);
  EXPECT_EQ(s.modulos, (std::map<std::string, bool>{{"anim_portal", false}, {"fps", true}}));
  ASSERT_EQ(s.macros.size(), 20u);
  // The carriage return and the line feed each become a space, hence two spaces before mundo, and
  // the outer spaces go.
  EXPECT_EQ(s.macros[0], (Macro{"F5", "/g ola  mundo"}));
  EXPECT_EQ(s.macros[1].tecla, "NUMPAD3");
  EXPECT_EQ(s.macros[1].comando, longo.substr(0, 1 + 99 * 2));
  EXPECT_EQ(s.macros[2], (Macro{"A", "/m2"}));
  // Index 19 holding /m19 proves two things: the six invalid macros were skipped without using up
  // a place, and the list stops at 20 although 25 were valid.
  EXPECT_EQ(s.macros[19], (Macro{"A", "/m19"}));
  EXPECT_EQ(s.autoclick, (jogo::AutoClick{"MOUSE5", "dir", 1}));
  EXPECT_EQ(s.zoom_tecla, "X");
  // F13 is not a key and an empty name is not one either, so both fall back to that action's
  // default, G and V.
  EXPECT_EQ(s.brilho_tecla, "G");
  EXPECT_EQ(s.agachar_tecla, "V");
  EXPECT_EQ(s.andar_tecla, "NUMPAD0");
  // Normalising twice changes nothing, so a saved record can be read and saved again without
  // drifting.
  EXPECT_EQ(jogo::sanear_config_jogo(s), s);

  // The interval is held to 1..10000, and an unknown key or button falls back to MOUSE4 or esq.
  // The key is trimmed but the button is not: " dir" becomes esq, while "Dir" is only a matter of
  // case and is accepted.
  struct Caso {
    jogo::AutoClick entrada, esperado;
  } casos[] = {
      {{"MOUSE3", "dir", 25000}, {"MOUSE3", "dir", 10000}},
      {{"mouse6", " dir", 10000}, {"MOUSE4", "esq", 10000}},
      {{" q ", "Dir", 1}, {"Q", "dir", 1}},
      {{"", "direita", 4294967295u}, {"MOUSE4", "esq", 10000}},
  };
  for (auto& cs : casos) {
    ConfigJogo a;
    a.autoclick = cs.entrada;
    EXPECT_EQ(jogo::sanear_config_jogo(a).autoclick, cs.esperado) << cs.entrada.tecla;
  }
}

// The agent keeps at most 100 UTF-16 units of a command and never half a pair; the launcher cuts
// at the same place, so a saved command reaches the game whole.
TEST(Sanear, ComandoCortadoEmUnidadesUtf16) {
  const std::string rosto = "\xF0\x9F\x98\x80";  // U+1F600, two units
  auto repetido = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  // With the slash this makes 98 units, so each case below decides what happens to units 99 to
  // 101. "a" plus the two-unit face would reach 101, so the face is dropped whole; the face alone
  // ends exactly at 100 and stays.
  const std::string x97(97, 'x');
  struct Caso {
    std::string comando, salvo;
  } casos[] = {
      {"/g " + repetido(rosto, 97), "/g " + repetido(rosto, 48)},
      {"/" + x97 + "a" + rosto, "/" + x97 + "a"},
      {"/" + x97 + rosto + "b", "/" + x97 + rosto},
      {"/" + x97 + "ab" + rosto, "/" + x97 + "ab"},
      {"/" + repetido("\xC3\xA9", 120), "/" + repetido("\xC3\xA9", 99)},
      {"/" + repetido(rosto, 49) + "z", "/" + repetido(rosto, 49) + "z"},
  };
  // In the first case "/g " takes 3 units and 48 faces take 96, giving 99; a 49th would need unit
  // 101, so the result stays one short of the limit.
  for (auto& cs : casos) {
    ConfigJogo c;
    c.macros.push_back({"F6", cs.comando});
    auto s = jogo::sanear_config_jogo(c);
    ASSERT_EQ(s.macros.size(), 1u) << cs.comando;
    EXPECT_EQ(s.macros[0].comando, cs.salvo) << cs.comando;
  }
}

TEST(ConfigDePropriedades, ModulosMacrosEIntervalos) {
  auto c = jogo::config_de_propriedades(jogo::ler_properties(
      "modulo.fps=TRUE\nmodulo.cps=yes\nmodulo.ping=1 \nmodulo.sprint=1\nmodulo.capas=1\n"
      "macro.1.tecla=A\nmacro.3.tecla=B\nmacro.3.comando=/tres\nmacro.41.tecla=C\nmacro.41.comando=/x\n"
      "zoom.tecla=z\n"));
  // Only 1 or true in any case turns a module on. "1 " keeps its trailing space when the
  // properties are read and so counts as off, and capas is dropped.
  EXPECT_EQ(c.modulos, (std::map<std::string, bool>{{"cps", false}, {"fps", true}, {"ping", false}, {"sprint", true}}));
  // Macro 1 has no command and number 41 is out of range, so macro 3 becomes the first entry of
  // the list.
  EXPECT_EQ(c.macros, (std::vector<Macro>{{"B", "/tres"}}));
  // The parser leaves the key as written, in lower case; making it upper case belongs to
  // `sanear_config_jogo`. A missing key gets its default, as the next line shows.
  EXPECT_EQ(c.zoom_tecla, "z");
  EXPECT_EQ(c.brilho_tecla, "G");
  EXPECT_EQ(c.autoclick, jogo::autoclick_padrao());

  // One leading plus sign and decimal digits that fit 32 bits are accepted; anything else gives
  // the default 100. 0 and 25000 pass unchanged because the clamp to 1..10000 comes later.
  struct Caso {
    const char* valor;
    std::uint32_t lido;
  } casos[] = {{"+5", 5},   {"-1", 100},      {"4294967296", 100}, {"4294967295", 4294967295u},
               {"1 ", 100}, {"", 100},        {"+", 100},          {"0x10", 100},
               {"0", 0},    {"25000", 25000}, {"++5", 100}};
  for (auto& cs : casos) {
    auto p = jogo::ler_properties(std::string("autoclick.intervalo=") + cs.valor);
    EXPECT_EQ(jogo::config_de_propriedades(p).autoclick.intervalo, cs.lido) << cs.valor;
  }
}

// modulos and macros are required and unknown members are ignored, but a known member of the wrong
// type refuses the whole record. The interval must be a whole JSON number within 32 bits, so even
// 1.0 is refused.
TEST(ConfigDeJson, FormaAceita) {
  struct Caso {
    const char* texto;
    bool valido;
  } casos[] = {
      {R"({"modulos":{},"macros":[]})", true},
      {R"({"modulos":{"fps":true},"macros":[{"tecla":"A","comando":"/a","x":1}],"novo":0,
          "autoclick":{"tecla":"MOUSE3","botao":"dir","intervalo":4294967295},"zoom_tecla":"Z"})",
       true},
      {R"({"macros":[]})", false},
      {R"({"modulos":{}})", false},
      {R"({"modulos":{"fps":1},"macros":[]})", false},
      {R"({"modulos":{},"macros":[{"tecla":"A"}]})", false},
      {R"({"modulos":{},"macros":[],"autoclick":{"tecla":"A","botao":"esq"}})", false},
      {R"({"modulos":{},"macros":[],"autoclick":{"tecla":"A","botao":"esq","intervalo":-1}})", false},
      {R"({"modulos":{},"macros":[],"autoclick":{"tecla":"A","botao":"esq","intervalo":4294967296}})", false},
      {R"({"modulos":{},"macros":[],"autoclick":{"tecla":"A","botao":"esq","intervalo":1.0}})", false},
      {R"({"modulos":{},"macros":[],"zoom_tecla":null})", false},
      {R"([])", false},
  };
  for (auto& c : casos) EXPECT_EQ(jogo::config_jogo_de_json(json::parse(c.texto)).has_value(), c.valido) << c.texto;
  auto c = jogo::config_jogo_de_json(json::parse(casos[1].texto));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->autoclick, (jogo::AutoClick{"MOUSE3", "dir", 4294967295u}));
  EXPECT_EQ(c->zoom_tecla, "Z");
  EXPECT_EQ(c->andar_tecla, "B");
}

// Works on the real file layout under a temporary folder, with helpers that take the record in and
// out as JSON text.
class Config : public testes::PastaTemporaria {
 protected:
  std::filesystem::path props() const { return agente() / "config.properties"; }
  std::filesystem::path copia() const { return agente() / "launcher.json"; }
  // What the page gets back from reading and from saving.
  std::string ler_config_jogo() const { return comum::escrever_json(jogo::para_json(jogo::ler_config_jogo(raiz_))); }
  // Parsing comes before saving, so a record of the wrong shape is refused with the files
  // untouched. The answer is built from the record as saved, not as sent.
  std::expected<std::string, std::string> salvar_config_jogo(const json& config) const {
    auto c = jogo::config_jogo_de_json(config);
    if (!c) return std::unexpected(c.error());
    auto salvo = jogo::salvar_config_jogo(raiz_, *c, SERVIDOR);
    if (!salvo) return std::unexpected(salvo.error());
    return comum::escrever_json(jogo::para_json(*salvo));
  }
};

TEST_F(Config, SalvarEscreveOArquivoNaOrdemEMantemOsExtras) {
  gravar(props(),
         "#Gravado pelo jogo\n"
         "modulo.capas=1\nmodulo.fps=0\nservidor=velho\\:1\nmacro.9.tecla=A\nmacro.9.comando=/velho\n"
         "hud.info=0.1,0.2,1.0\nfreelook.tecla=R\nchave\\ estranha=v\\:1 \n");
  // The old fps, servidor and macro.9 lines belong to the launcher and are absent from this
  // record, so they must vanish. hud.info, freelook.tecla and the escaped key must stay.
  ConfigJogo c;
  c.modulos = {{"ping", true}, {"armadura", false}, {"capas", true}};
  c.macros = {{"f", "/g caf\xC3\xA9: #1"}};
  c.autoclick = {"mouse3", "dir", 50};
  auto r = jogo::salvar_config_jogo(raiz_, c, SERVIDOR);
  ASSERT_TRUE(r) << r.error();
  // Compared byte for byte: the launcher's keys come first in a fixed order, then the kept ones
  // sorted by name. The macro is renumbered from 1, and its accent, colon and hash are escaped.
  EXPECT_EQ(ler(props()),
            "# Gerado pelo launcher do Quorvel. Mude pela aba Modulos.\n"
            "modulo.armadura=0\n"
            "modulo.ping=1\n"
            "autoclick.tecla=MOUSE3\n"
            "autoclick.botao=dir\n"
            "autoclick.intervalo=50\n"
            "zoom.tecla=C\n"
            "brilho.tecla=G\n"
            "agachar.tecla=V\n"
            "andar.tecla=B\n"
            "servidor=jogar.quorvel.test\\:25603\n"
            "macro.1.tecla=F\n"
            "macro.1.comando=/g caf\\u00e9\\: \\#1\n"
            "chave\\ estranha=v\\:1 \n"
            "freelook.tecla=R\n"
            "hud.info=0.1,0.2,1.0\n");
  // No temporary file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(agente() / "config.properties.novo"));
  EXPECT_EQ(ler(copia()),
            "{\n"
            "  \"modulos\": {\n"
            "    \"armadura\": false,\n"
            "    \"ping\": true\n"
            "  },\n"
            "  \"macros\": [\n"
            "    {\n"
            "      \"tecla\": \"F\",\n"
            "      \"comando\": \"/g caf\xC3\xA9: #1\"\n"
            "    }\n"
            "  ],\n"
            "  \"autoclick\": {\n"
            "    \"tecla\": \"MOUSE3\",\n"
            "    \"botao\": \"dir\",\n"
            "    \"intervalo\": 50\n"
            "  },\n"
            "  \"zoom_tecla\": \"C\",\n"
            "  \"brilho_tecla\": \"G\",\n"
            "  \"agachar_tecla\": \"V\",\n"
            "  \"andar_tecla\": \"B\"\n"
            "}");
  EXPECT_EQ(*r, jogo::sanear_config_jogo(c));
  // The backup follows the file.
  EXPECT_EQ(jogo::ler_arquivo_preferencias(raiz_).config_jogo, jogo::ler_properties(ler(props())));
  // Read back, the saved record is what was saved.
  EXPECT_EQ(jogo::ler_config_jogo(raiz_), *r);
}

TEST_F(Config, ArquivoIlegivelNaoApagaAsChavesDoAgente) {
  // A folder in the file's place: it exists but cannot be read.
  std::filesystem::create_directories(props());
  // The save has to fail before launcher.json is written, or the two files would disagree.
  auto r = jogo::salvar_config_jogo(raiz_, ConfigJogo{}, SERVIDOR);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("config.properties"), std::string::npos) << r.error();
  EXPECT_FALSE(std::filesystem::exists(copia()));
  // Invalid UTF-8 is read, not refused: its keys survive a save.
  std::filesystem::remove(props());
  // The lone byte E9 is not valid UTF-8 and comes back as U+FFFD, three bytes; the rest of the
  // value is kept.
  gravar(props(), "hud.info=caf\xE9\nmodulo.fps=1\n");
  ASSERT_TRUE(jogo::salvar_config_jogo(raiz_, ConfigJogo{}, SERVIDOR));
  EXPECT_EQ(jogo::ler_properties(ler(props())).at("hud.info"), "caf\xEF\xBF\xBD");
}

TEST_F(Config, LeituraComRecursos) {
  // Nothing anywhere: the empty record, not normalised.
  EXPECT_EQ(ler_config_jogo(),
            R"({"modulos":{},"macros":[],"autoclick":{"tecla":"MOUSE4","botao":"esq","intervalo":100},)"
            R"("zoom_tecla":"","brilho_tecla":"","agachar_tecla":"","andar_tecla":""})");
  // With no backup to restore from, reading creates nothing.
  EXPECT_FALSE(std::filesystem::exists(props()));

  // Only launcher.json: read and normalised; a repeated member makes it unreadable.
  gravar(copia(),
         R"( {"modulos":{"fps":true,"capas":true},"macros":[{"tecla":"q","comando":"/q"}],"zoom_tecla":"x"} )");
  ConfigJogo c = jogo::ler_config_jogo(raiz_);
  EXPECT_EQ(c.modulos, (std::map<std::string, bool>{{"fps", true}}));
  EXPECT_EQ(c.macros, (std::vector<Macro>{{"Q", "/q"}}));
  EXPECT_EQ(c.zoom_tecla, "X");
  // The repeated modulos makes the copy unreadable, and the empty zoom key proves that the empty
  // record came back: a normalised one would say C.
  gravar(copia(), R"({"modulos":{},"macros":[],"modulos":{}})");
  EXPECT_TRUE(jogo::ler_config_jogo(raiz_).zoom_tecla.empty());

  // config.properties gone, or left empty by a crash, and a backup in the preferences: the
  // file is made again from it.
  jogo::Preferencias p;
  // The backup holds unescaped values, so a:b must be written as a\:b when the file is made again.
  p.config_jogo = {{"modulo.fps", "1"}, {"hud.info", "a:b"}, {"zoom.tecla", "Z"}};
  ASSERT_TRUE(jogo::gravar_arquivo_preferencias(raiz_, p));
  // The first pass removes the file and the second leaves it with no bytes; both must lead to the
  // same restored text.
  for (bool vazio : {false, true}) {
    SCOPED_TRACE(vazio ? "vazio" : "ausente");
    if (vazio) ASSERT_TRUE(comum::gravar_arquivo(props(), ""));
    else std::filesystem::remove(props());
    c = jogo::ler_config_jogo(raiz_);
    EXPECT_EQ(ler(props()),
              "# Refeito pelo launcher do Quorvel a partir das suas preferencias.\n"
              "hud.info=a\\:b\n"
              "modulo.fps=1\n"
              "zoom.tecla=Z\n");
    EXPECT_EQ(c.modulos, (std::map<std::string, bool>{{"fps", true}}));
    EXPECT_EQ(c.zoom_tecla, "Z");
  }

  // An empty backup makes no file.
  std::filesystem::remove(props());
  ASSERT_TRUE(jogo::gravar_arquivo_preferencias(raiz_, jogo::Preferencias{}));
  jogo::restaurar_config_properties(raiz_);
  EXPECT_FALSE(std::filesystem::exists(props()));
}

TEST_F(Config, ComandoSalvarValidaEResponde) {
  auto r = salvar_config_jogo(json::parse(R"({"modulos":{"fps":true}})"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "falta o membro macros");
  r = salvar_config_jogo(json::parse(
      R"({"modulos":{"fps":true,"capas":false},"macros":[],"autoclick":{"tecla":"x","botao":"esq","intervalo":0}})"));
  // The answer shows the normalising at work: capas is gone, x became X, the interval 0 became 1
  // and the missing keys got their defaults.
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, R"({"modulos":{"fps":true},"macros":[],"autoclick":{"tecla":"X","botao":"esq","intervalo":1},)"
                R"("zoom_tecla":"C","brilho_tecla":"G","agachar_tecla":"V","andar_tecla":"B"})");
  // The leading newline makes this match a line that starts with servidor, not a longer key ending
  // in it.
  EXPECT_NE(ler(props()).find("\nservidor="), std::string::npos);
}

}  // namespace
