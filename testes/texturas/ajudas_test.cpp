// The pack-analysis helpers the converter and the pack library share.
#include <gtest/gtest.h>

#include "comum/json.hpp"
#include "texturas/conversor.hpp"

namespace {

using texturas::Formato;
using texturas::TipoFormato;

// The tables here pair one input with the exact value a helper must give, and a loop compares
// them, so a new rule means a new row. The helpers take text or numbers and return values: no disk
// is touched and no state passes between tests, which can run in any order. In this one, file
// names alone decide the layout: with no pack.txt or pack.mcmeta, textures/items/apple.png is
// enough, while gui/gui.png needs a mark beside it.
TEST(Ajudas, DeteccaoDeFormato) {
  struct Caso {
    std::vector<std::string> nomes;
    // The second field is the pack's root as a name prefix, trailing '/' included, so root +
    // "pack.png" is a full entry name; an empty root is the archive's top.
    Formato esperado;
  } casos[] = {
      {{"assets/minecraft/textures/block/stone.png", "pack.mcmeta"}, {TipoFormato::Moderno, ""}},
      {{"MeuPacote/assets/minecraft/textures/block/stone.png", "MeuPacote/pack.mcmeta"},
       {TipoFormato::Moderno, "MeuPacote/"}},
      // pack.mcmeta one folder up: the pack's top is that folder.
      {{"P/x/assets/minecraft/textures/a.png", "P/pack.mcmeta"}, {TipoFormato::Moderno, "P/"}},
      {{"X/textures/blocks/stone.png", "X/pack.txt"}, {TipoFormato::Antigo152, "X/"}},
      {{"textures/items/apple.png"}, {TipoFormato::Antigo152, ""}},
      {{"terrain.png", "gui/gui.png"}, {TipoFormato::Antigo14, ""}},
      {{"Y/pack.txt", "Y/gui/gui.png"}, {TipoFormato::Antigo152, "Y/"}},
      // The pack's folder is the shortest one that holds the file itself, not a longer name.
      {{"b/c/pack.txt", "xpack.txt", "a/pack.txt", "z/pack.txt", "a/gui/gui.png"}, {TipoFormato::Antigo152, "a/"}},
      {{"a/pack.txt", "pack.txt", "gui/gui.png"}, {TipoFormato::Antigo152, ""}},
      {{"xpack.txt", "gui/gui.png"}, {TipoFormato::NaoEPacote, ""}},
      {{"b/c/pack.mcmeta", "xpack.mcmeta", "a/pack.mcmeta", "a/b/assets/minecraft/textures/a.png"},
       {TipoFormato::Moderno, "a/"}},
      {{"Y/pack.txt", "Y/sons/a.ogg"}, {TipoFormato::NaoEPacote, ""}},
      {{}, {TipoFormato::NaoEPacote, ""}},
  };
  for (auto& c : casos) EXPECT_EQ(texturas::detectar_formato(c.nomes), c.esperado) << c.nomes.size();
}

TEST(Ajudas, PorcentoArredondadoELimitadoA100) {
  // The pairs fit a total of 452 with rounding to nearest: 2/452 is 0.44% and gives 0, 3/452 is
  // 0.66% and gives 1, 449 gives 99.3 and 450 gives 99.6, hence 99 and 100. 453 would pass 100
  // without the cap.
  std::pair<std::uint64_t, std::uint32_t> casos[] = {{0, 0},    {2, 0},     {3, 1},    {226, 50},
                                                     {449, 99}, {450, 100}, {453, 100}};
  for (auto [n, p] : casos) EXPECT_EQ(texturas::porcento_de(n), p) << n;
  std::vector<std::string> nomes = {"R/textures/blocks/stone.png", "R/textures/items/clock.png",
                                    "R/textures/items/compass.png", "textures/blocks/dirt.png"};
  // Stone, clock and compass under R/ are three counted files, so the result is 1; finding only
  // two would give 0.
  EXPECT_EQ(texturas::porcentagem_152(nomes, "R/"), texturas::porcento_de(3));
}

TEST(Ajudas, PackMcmetaEComponentesDeTexto) {
  struct Caso {
    const char* json;
    // 4294967297 is 2^32 + 1 and keeps its low 32 bits, 1. A negative number, a 2.0 or a missing
    // field reads as 0.
    std::uint32_t formato;
    // Text components are flattened in reading order: "a", then "b" with its extra "c" and "d",
    // make "abcd"; the number 7 adds nothing.
    const char* descricao;
  } casos[] = {
      {R"({"pack":{"pack_format":15,"description":"Olá"}})", 15, "Olá"},
      {"\xEF\xBB\xBF{\"pack\":{\"pack_format\":3,\"description\":\"bom\"}}", 3, "bom"},
      {R"({"pack":{"pack_format":4294967297,"description":["a",{"text":"b","extra":[{"text":"c"},"d"]},7]}})", 1,
       "abcd"},
      {R"({"pack":{"pack_format":-1,"description":{"extra":["x"]}}})", 0, "x"},
      {R"({"pack":{"pack_format":2.0}})", 0, ""},
      {R"({"pack":[]})", 0, ""},
      {"[]", 0, ""},
      {"{nada", 0, ""},
  };
  for (auto& c : casos) {
    auto m = texturas::ler_pack_mcmeta(c.json);
    EXPECT_EQ(m.pack_format, c.formato) << c.json;
    EXPECT_EQ(m.descricao, c.descricao) << c.json;
  }
  // Nesting is bounded: a deep description reads as no description.
  std::string fundo =
      R"({"pack":{"pack_format":5,"description":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  // The whole document is given up, not just the description: the 5 it declares is lost too.
  EXPECT_EQ(texturas::ler_pack_mcmeta(fundo).pack_format, 0u);
}

TEST(Ajudas, VersaoDoFormato) {
  // The pairs sit on the borders: 12 and 13, 17 and 18, 32 and 33. 0, what an unreadable
  // pack.mcmeta gives, shares the text of 1. 4000000000 would turn negative in a signed 32-bit
  // comparison.
  std::pair<std::uint32_t, const char*> casos[] = {
      {0, "1.6 a 1.8"},     {1, "1.6 a 1.8"},      {2, "1.9 a 1.10"}, {3, "1.11 a 1.12"},  {4, "1.13 a 1.14"},
      {5, "1.15 a 1.16.1"}, {6, "1.16"},           {7, "1.17"},       {8, "1.18"},         {9, "1.19"},
      {12, "1.19"},         {13, "1.20"},          {17, "1.20"},      {18, "1.20 a 1.21"}, {32, "1.20 a 1.21"},
      {33, "1.21+"},        {4000000000u, "1.21+"}};
  for (auto [f, t] : casos) EXPECT_EQ(texturas::versao_do_formato(f), t) << f;
}

TEST(Ajudas, LimparDescricao) {
  // '§' takes the whole next character with it, all the bytes of "日" included. Listed accents fold
  // to a plain letter; other non-ASCII characters, control characters except '\n' and broken bytes
  // vanish, but the spaces around them stay.
  std::pair<const char*, const char*> casos[] = {
      {"§6Pacote §lLegal\nsegunda", "Pacote Legal\nsegunda"},
      {"a§§bc", "abc"},  // the second § is the character the first drops
      {"fim§", "fim"},
      {"ÀÁÂÃÄ Ç ÈÉÊ Í ÓÔÕ Ú àáâãä ç èéêë ìíîï òóôõö ùúûü", "AAAAA C EEE I OOO U aaaaa c eeee iiii ooooo uuuu"},
      {"ÅËÌÎÏÒÖÙÛÜ", ""},
      {"a\rb\tc\x01"
       "d",
       "abcd"},
      {"日本 \xF0\x9F\x98\x80 ok \xFF", "  ok "},
      {"§日x", "x"},
  };
  for (auto [de, para] : casos) EXPECT_EQ(texturas::limpar_descricao(de), para) << de;
}

TEST(Ajudas, TextoDeAnimacao) {
  struct Caso {
    std::optional<std::string_view> mcmeta;
    // Used when mcmeta lists no frames: one line for each. A frames list wins over it, so the
    // first case names frame 2 of an image with one.
    std::uint64_t quadros;
    const char* nome;
    // Each line is index*time, and a time of 0 becomes 1. No value means no animation: without an
    // animation object, a single frame or a name with no rule of its own, such as clock.
    std::optional<std::string> esperado;
  } casos[] = {
      {R"({"animation":{"frametime":0,"frames":[0,{"index":2,"time":5},"x"]}})", 1, "fire_0", "0*1\n2*5\n"},
      {R"({"animation":{}})", 4, "fire_0", "0*1\n1*1\n2*1\n3*1\n"},
      {R"({"animation":{"frametime":3}})", 1, "fire_0", "0*3\n"},
      {R"({"animation":true})", 2, "fire_0", "0*1\n1*1\n"},
      {R"({"animation":{"frames":[{"index":1,"time":0},{"index":-1}]}})", 1, "fire_0", "1*1\n"},
      // Frames that give no line fall back to the rule without mcmeta.
      {R"({"animation":{"frames":["a"]}})", 3, "lava", "0*2\n1*2\n2*2\n"},
      {R"({"animation":{"frames":["a"]}})", 1, "lava", std::nullopt},
      {R"({"outra":1})", 2, "water_flow", "0*3\n1*3\n"},
      {"{quebrado", 2, "portal", "0*1\n1*1\n"},
      {std::nullopt, 2, "clock", std::nullopt},
      {std::nullopt, 1, "water", std::nullopt},
  };
  for (auto& c : casos) EXPECT_EQ(texturas::texto_de_animacao(c.mcmeta, c.quadros, c.nome), c.esperado) << c.nome;
  std::string agua;
  for (int i = 0; i < 32; ++i) agua += std::to_string(i) + "*2\n";
  EXPECT_EQ(texturas::texto_de_animacao(std::nullopt, 32, "water"), agua);
  // A tall strip or a long frame list asks for at most 4,096 lines.
  auto muitas = texturas::texto_de_animacao(std::nullopt, 1u << 30, "fire_0");
  EXPECT_EQ(std::ranges::count(*muitas, '\n'), 4096);
  std::string lista = R"({"animation":{"frames":[)";
  for (int i = 0; i < 5000; ++i) lista += (i ? ",0" : "0");
  lista += "]}}";
  EXPECT_EQ(std::ranges::count(*texturas::texto_de_animacao(lista, 1, "fire_0"), '\n'), 4096);
}

TEST(Ajudas, QuadrosPeloCabecalhoPng) {
  // Builds just the 24 bytes the helper needs: signature, chunk length and type, width and height.
  auto cabecalho = [](std::uint32_t l, std::uint32_t a) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal starts with zero bytes, where a plain C string would
    // end.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (auto v : {l, a})
      for (int k = 3; k >= 0; --k) s += static_cast<char>(v >> (8 * k));
    return s;
  };
  // Frames are stacked squares: 512 / 16 = 32.
  EXPECT_EQ(texturas::quadros_da_imagem(cabecalho(16, 512)), 32u);
  EXPECT_EQ(texturas::quadros_da_imagem(cabecalho(16, 24)), 1u);
  // A zero width must not reach the division; the answer falls back to one frame.
  EXPECT_EQ(texturas::quadros_da_imagem(cabecalho(0, 24)), 1u);
  EXPECT_EQ(texturas::quadros_da_imagem(cabecalho(16, 0)), 1u);  // found by fuzz_png_cabecalhos
  EXPECT_EQ(texturas::quadros_da_imagem(cabecalho(16, 16).substr(0, 23)), 1u);
}

}  // namespace
