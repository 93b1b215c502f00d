// The converter over generated packs, read back with libzip and with Java's own reader.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "comum/arquivos.hpp"
#include "gerador.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

using gerador::Entradas;
using texturas::Nomenclatura;

// Unpacks a zip into a map from entry name to content, so two zips can be compared without regard
// to entry order or compression. A zip that does not open records a failure and gives an empty
// map; an entry that cannot be read within 1 GiB stays in the map as "<erro>", so it shows up in a
// comparison instead of vanishing.
std::map<std::string, std::string> abrir(const std::string& bytes) {
  std::map<std::string, std::string> r;
  auto z = comum::zip::Leitor::abrir_bytes(bytes);
  EXPECT_TRUE(z);
  if (!z) return r;
  for (std::uint64_t i = 0; i < z->quantidade(); ++i) r[z->nome(i)] = z->ler(i, 1ull << 30).value_or("<erro>");
  return r;
}

// Pixels lie row by row, four bytes each. In an image 16 wide, (3, 3) starts at byte (3 * 16 + 3)
// * 4 = 204. There is no bounds check, so the caller keeps x below the width and y below the
// height.
std::array<std::uint8_t, 4> pixel(const texturas::Imagem& im, std::uint32_t x, std::uint32_t y) {
  auto p = (static_cast<size_t>(y) * im.largura + x) * 4;
  return {im.rgba[p], im.rgba[p + 1], im.rgba[p + 2], im.rgba[p + 3]};
}

// A PNG that does not decode marks the test as failed but does not stop it: the caller goes on
// with a default image.
texturas::Imagem decodificar(const std::string& png) {
  auto im = texturas::decodificar_png(png);
  EXPECT_TRUE(im);
  return im.value_or(texturas::Imagem{});
}

// Success becomes the empty string, so one EXPECT_EQ checks both that a conversion worked and,
// when it did not, the exact text of the refusal.
std::string erro(const std::expected<texturas::PacoteConvertido, std::string>& r) { return r ? "" : r.error(); }

// A pack converted from its bytes (libzip) and from its file (the central directory reader):
// both roads give the same entries or the same refusal. The bytes' result is returned.
std::expected<texturas::PacoteConvertido, std::string> pelos_dois(const std::string& zip, std::string_view nome,
                                                                  const texturas::Limites& l = {}) {
  // The file has a fixed name and lives only for this call. It can go before the comparison
  // because the result already holds the output bytes.
  const auto arquivo = std::filesystem::path(testing::TempDir()) / "pelos-dois.zip";
  EXPECT_TRUE(comum::gravar_arquivo(arquivo, zip));
  auto do_arquivo = texturas::converter_arquivo(arquivo, nome, l);
  auto dos_bytes = texturas::converter_pacote(zip, nome, l);
  std::filesystem::remove(arquivo);
  // Errors are compared first. Entries are compared only when both roads succeed, and by name and
  // content, so differences in the zip container itself do not count.
  EXPECT_EQ(erro(do_arquivo), erro(dos_bytes)) << "do arquivo e dos bytes";
  if (do_arquivo && dos_bytes) {
    EXPECT_EQ(abrir(do_arquivo->bytes), abrir(dos_bytes->bytes));
  }
  return dos_bytes;
}

TEST(Pacotes, CadaFormatoENomenclaturaComSuaOrigemEPorcento) {
  // From 1.21.2 (pack format 42) on, the empty armour slots are GUI sprites, no longer items.
  const std::string item_vazio = "assets/minecraft/textures/item/empty_armor_slot_";
  const std::string sprite = "assets/minecraft/textures/gui/sprites/container/slot/";
  // Builds a generated pack under the folder raiz, which is empty or ends in a slash. Without a
  // formato no pack.mcmeta is written, and the converter has to tell the origin from the names
  // alone.
  auto moderno = [&](Nomenclatura n, std::string raiz, std::optional<int> formato) {
    auto e = gerador::pacote_moderno(n, 16, raiz);
    if (formato) e.emplace_back(raiz + "pack.mcmeta", gerador::mcmeta(*formato, R"("Pacote de teste")"));
    // An empty optional compares below every number, so a pack without a format skips this step.
    // The rename keeps the tail of the name: "item/empty_armor_slot_helmet.png" becomes
    // "gui/sprites/container/slot/helmet.png", with raiz still in front.
    if (formato >= 42)
      for (auto& [nome, dados] : e)
        if (nome.starts_with(raiz + item_vazio)) nome = raiz + sprite + nome.substr(raiz.size() + item_vazio.size());
    return gerador::zip(e);
  };
  // A pack already in the 1.5 layout, but inside the folder X/. The same four entries must come
  // out with X/ removed, and its pack.txt must not gain the conversion line.
  Entradas velho = {{"X/pack.txt", "Velho\nlinha 2\n"},
                    {"X/textures/blocks/stone.png", gerador::png(16, 16, {1, 2, 3, 255})},
                    {"X/textures/items/clock.png", gerador::png(16, 16, {4, 5, 6, 255})},
                    {"X/gui/gui.png", "g"}};
  struct Caso {
    const char* nome;
    std::string bytes;
    const char* origem;
    std::uint32_t porcento;
  } casos[] = {
      {"antiga sem mcmeta", moderno(Nomenclatura::Antiga, "", std::nullopt), "1.6", 100},
      {"intermediaria formato 1", moderno(Nomenclatura::Intermediaria, "", 1), "1.6 a 1.8", 100},
      {"intermediaria formato 3 numa pasta", moderno(Nomenclatura::Intermediaria, "MeuPacote/", 3), "1.11 a 1.12", 100},
      {"nova formato 15", moderno(Nomenclatura::Nova, "", 15), "1.20", 97},
      {"nova formato 34", moderno(Nomenclatura::Nova, "", 34), "1.21+", 97},
      {"nova formato 42", moderno(Nomenclatura::Nova, "", 42), "1.21+", 97},
      {"nova formato 46 numa pasta", moderno(Nomenclatura::Nova, "MeuPacote/", 46), "1.21+", 97},
      {"1.5 numa pasta", gerador::zip(velho), "1.5", 0},
  };
  // The cases run in one loop with ASSERT, so the first refused conversion ends the test; the case
  // name in each message tells which pack was being checked.
  for (auto& c : casos) {
    auto r = texturas::converter_pacote(c.bytes, "Teste.zip");
    ASSERT_TRUE(r) << c.nome << ": " << r.error();
    EXPECT_EQ(r->origem, c.origem) << c.nome;
    EXPECT_EQ(r->porcento, c.porcento) << c.nome;
    auto saida = abrir(r->bytes);
    EXPECT_FALSE(saida.contains("pack.mcmeta")) << c.nome;
    if (std::string(c.origem) == "1.5") {
      // No entry is added and none is lost: the four sources are the four outputs. This case
      // reports 0 percent although its conversion succeeds.
      EXPECT_EQ(saida.size(), 4u);
      EXPECT_EQ(saida["pack.txt"], "Velho\nlinha 2\n");
      EXPECT_EQ(saida["gui/gui.png"], "g");
      continue;
    }
    // The output name is the 1.5.2 one whatever the source was, and keeps the source bytes.
    auto wood = decodificar(saida["textures/blocks/wood.png"]);
    // The generator gives a texture the colour that cor_de derives from its 1.5.2 name, so the
    // colour proves that the right source landed under this output name and not just that some
    // file is there.
    EXPECT_EQ(pixel(wood, 3, 3), gerador::cor_de("wood")) << c.nome;
    EXPECT_EQ(pixel(decodificar(saida["gui/gui.png"]), 0, 0), gerador::cor_de("gui/gui.png")) << c.nome;
    EXPECT_EQ(saida["gui/particles.png"], saida["particles.png"]) << "uma fonte, dois alvos";
    // The four slots must reach the same output names whether the source kept them among the items
    // or, from format 42 on, among the GUI sprites.
    for (std::string peca : {"helmet", "chestplate", "leggings", "boots"}) {
      auto alvo = "textures/items/slot_empty_" + peca + ".png";
      ASSERT_TRUE(saida.contains(alvo)) << c.nome << ": " << alvo;
      EXPECT_EQ(pixel(decodificar(saida[alvo]), 0, 0), gerador::cor_de("slot_empty_" + peca)) << c.nome;
    }
    EXPECT_TRUE(saida.contains("textures/items/clock.png"));
    EXPECT_FALSE(saida.contains("textures/blocks/water.txt")) << "16 x 16 sem mcmeta não é animado";
    // The expectations below are read from the start of the case label, so the labels are part of
    // the test: a case renamed away from "nova" or "antiga" would be checked against the wrong
    // list.
    bool nova = std::string(c.nome).starts_with("nova");
    EXPECT_EQ(saida.contains("textures/items/quiver.png"), std::string(c.nome).starts_with("antiga")) << c.nome;
    EXPECT_EQ(saida.contains("textures/items/bed.png"), !nova) << c.nome;
    EXPECT_EQ(saida.contains("textures/blocks/bed_head_top.png"), !nova) << c.nome;
    // "!" candidates only for old formats and never from the newest naming.
    EXPECT_EQ(saida.contains("title/mclogo.png"), !nova) << c.nome;
    EXPECT_EQ(saida.contains("mob/zombie_villager.png"), !nova) << c.nome;
    EXPECT_TRUE(saida["pack.txt"].ends_with(std::string("Convertido de ") + c.origem + " pelo Quorvel\n")) << c.nome;
  }
}

TEST(Pacotes, RecusasComSeusTextos) {
  struct Caso {
    std::string bytes;
    const char* texto;
  } casos[] = {
      {"não é zip", "Esse arquivo não é um .zip válido."},
      {gerador::zip({{"terrain.png", "t"}, {"pack.txt", "x"}}),
       "Esse pacote é da 1.4 ou anterior (terrain.png). Esse formato não dá para converter."},
      {gerador::zip({{"leia.txt", "x"}}), "Não achei texturas nesse .zip. Ele é mesmo um pacote de textura?"},
      {gerador::zip({{"assets/minecraft/textures/block/nada.png", "x"}, {"assets/minecraft/sounds/a.ogg", "o"}}),
       "Esse pacote não tem nenhuma textura que a 1.5.2 use (pode ser só de sons ou de modelos)."},
      // Only the macOS copy holds textures: not a pack.
      {gerador::zip({{"__MACOSX/assets/minecraft/textures/block/stone.png", "x"}, {"._pack.mcmeta", "{}"}}),
       "Não achei texturas nesse .zip. Ele é mesmo um pacote de textura?"},
  };
  // The whole text is compared, since each kind of bad input has its own message. The last case
  // shares its text with the pack that has no textures: entries made by macOS are ignored before
  // textures are looked for.
  for (auto& c : casos) EXPECT_EQ(erro(texturas::converter_pacote(c.bytes, "p.zip")), c.texto);
  EXPECT_EQ(erro(texturas::converter_pacote("", "p.zip")), "Esse arquivo não é um .zip válido.");
  // One usable file with a folder in its name is enough.
  auto so_widgets = gerador::zip({{"assets/minecraft/textures/gui/widgets.png", gerador::png(4, 4, {9, 9, 9, 255})}});
  auto r = texturas::converter_pacote(so_widgets, "w.zip");
  ASSERT_TRUE(r) << r.error();
  // Zero percent is not a refusal: a single texture is too little to show in the percentage, yet
  // the pack converts.
  EXPECT_EQ(r->porcento, 0u);
  EXPECT_TRUE(abrir(r->bytes).contains("gui/gui.png"));
}

TEST(Pacotes, DescricaoDoPackTxt) {
  std::string sessenta_e_um(61, 'x');
  struct Caso {
    // This is the raw JSON value, quotes or braces included, so the \n inside the raw strings is a
    // JSON escape and becomes a line break only when the converter parses it. With nullopt the
    // pack has no pack.mcmeta at all.
    std::optional<std::string> descricao_json;
    const char* nome;
    std::string primeira;
  } casos[] = {
      {R"("§6Pacote §lLegal\nsegunda linha")", "n.zip", "Pacote Legal"},
      {R"({"text":"  ","extra":[{"text":"\n  Ação ë Å  "},"!"]})", "n.zip", "Acao e   !"},
      {"\"" + sessenta_e_um + "\"", "n.zip", std::string(60, 'x')},
      {R"("§a")", "Meu Pacote.zip.zip", "Meu Pacote"},
      {std::nullopt, "  Coração.zip", "  Coracao"},
  };
  // The cases fix the rules for the first line: § codes go, the first line with visible text is
  // taken, accents fold to ASCII (Ação to Acao), Å is dropped, and 61 letters are cut to 60. "§a"
  // leaves nothing, so the file name is used with both .zip endings removed. Leading spaces are
  // trimmed from a description but kept from a file name.
  for (auto& c : casos) {
    Entradas e = {{"assets/minecraft/textures/gui/widgets.png", gerador::png(2, 2, {1, 1, 1, 255})}};
    if (c.descricao_json) e.emplace_back("pack.mcmeta", gerador::mcmeta(1, *c.descricao_json));
    auto r = texturas::converter_pacote(gerador::zip(e), c.nome);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(abrir(r->bytes)["pack.txt"], c.primeira + "\nConvertido de 1.6 pelo Quorvel\n") << c.nome;
  }
  // A 1.5 pack without pack.txt is named after the file.
  auto r = texturas::converter_pacote(gerador::zip({{"textures/blocks/stone.png", "s"}}), "Meu Pacote.zip");
  // The name stands alone here, with no line break and no "Convertido de" line, unlike the packs
  // above.
  EXPECT_EQ(abrir(r->bytes)["pack.txt"], "Meu Pacote");
}

// A Nova pack's items folder with the given frames of the clock.
std::string relogio(int quadros, bool um_diferente = false) {
  // The compass is complete in every pack built here, so a test can damage the clock and still see
  // that the rest converts.
  Entradas e;
  for (int q = 0; q < quadros; ++q) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "assets/minecraft/textures/item/clock_%02d.png", q);
    // The red channel holds the frame number, which lets a test find each frame in the finished
    // strip. With um_diferente, frame 5 is 8 pixels wide instead of 16; the flag has no effect
    // with five frames or fewer.
    e.emplace_back(nome, gerador::png(um_diferente && q == 5 ? 8 : 16, 16, {static_cast<std::uint8_t>(q), 0, 0, 255}));
  }
  for (int q = 0; q < 32; ++q) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "assets/minecraft/textures/item/compass_%02d.png", q);
    // Compass frames carry their number in green, so they cannot be taken for clock frames, whose
    // number is in red.
    e.emplace_back(nome, gerador::png(8, 8, {0, static_cast<std::uint8_t>(q), 0, 255}));
  }
  return gerador::zip(e);
}

TEST(Pacotes, RelogioEBussolaViramFaixas) {
  auto r = texturas::converter_pacote(relogio(64), "r.zip");
  ASSERT_TRUE(r) << r.error();
  auto saida = abrir(r->bytes);
  auto clock = decodificar(saida["textures/items/clock.png"]);
  ASSERT_EQ(clock.largura, 16u);
  ASSERT_EQ(clock.altura, 16u * 64);
  // Frames are stacked from top to bottom in numeric order. Frame 5 starts at row 5 * 16 = 80, so
  // row 89 must show red 5.
  for (std::uint32_t q : {0u, 5u, 63u}) EXPECT_EQ(pixel(clock, 7, q * 16 + 9)[0], q);
  auto compass = decodificar(saida["textures/items/compass.png"]);
  EXPECT_EQ(compass.altura, 8u * 32);
  // Row 31 * 8 = 248 is the first row of the last compass frame.
  EXPECT_EQ(pixel(compass, 0, 31 * 8)[1], 31);
  EXPECT_FALSE(saida.contains("textures/items/clock.txt"));
  // The 96 source files count as two textures, one for each finished strip.
  EXPECT_EQ(r->porcento, texturas::porcento_de(2));
  // One missing frame or one frame of another size drops the whole clock, without refusing the
  // pack: the compass still comes out.
  for (auto bytes : {relogio(63), relogio(64, true)}) {
    auto s = abrir(texturas::converter_pacote(bytes, "r.zip")->bytes);
    EXPECT_FALSE(s.contains("textures/items/clock.png"));
    EXPECT_TRUE(s.contains("textures/items/compass.png"));
  }
  // A strip above the decoded limit is skipped.
  texturas::Limites l;
  // The clock strip decodes to 16 * 16 * 4 * 64 = 65536 bytes, so this limit is one byte short of
  // it.
  l.faixa = 16 * 16 * 4 * 64 - 1;
  EXPECT_FALSE(abrir(texturas::converter_pacote(relogio(64), "r.zip", l)->bytes).contains("textures/items/clock.png"));
}

// Each entry's method, from its local header.
std::map<std::string, int> metodos(const std::string& zip) {
  // In a local header the method is at offset 8, the name length at 26 and the name at 30, after
  // the fixed part. The walk goes from one signature to the next and does not use the sizes in the
  // headers.
  std::map<std::string, int> r;
  // Zip numbers are little-endian: bytes 2C 01 give 300. The casts matter where char is signed,
  // since a byte of 0x80 or more would otherwise turn negative and spoil the result.
  auto u16 = [&](size_t o) { return static_cast<unsigned char>(zip[o]) | static_cast<unsigned char>(zip[o + 1]) << 8; };
  for (size_t p = 0; (p = zip.find("PK\x03\x04", p)) != std::string::npos; p += 4)
    r[zip.substr(p + 30, u16(p + 26))] = u16(p + 8);
  return r;
}

// The level class of a PNG's zlib stream (0: the fastest) and each row's filter type.
std::pair<int, std::string> nivel_e_filtros(const std::string& png) {
  // The image is decoded only for its width and height, which give the size of the raw rows to
  // inflate below.
  auto im = decodificar(png);
  std::string idat;
  // PNG chunk lengths are big-endian, the opposite of the zip fields read in metodos.
  auto be32 = [&](size_t o) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(png[o + k]);
    return v;
  };
  // Chunks begin after the 8-byte signature. Each has a length, a type, its data and a CRC, so the
  // next one is 12 bytes plus the length further on. The IDAT pieces are joined because together
  // they form one zlib stream.
  for (size_t p = 8; p + 8 <= png.size(); p += 12 + be32(p))
    if (png.compare(p + 4, 4, "IDAT") == 0) idat += png.substr(p + 8, be32(p));
  // Each raw row is one filter byte and then four bytes per pixel: 65 bytes for a width of 16.
  // This holds for RGBA with 8 bits and no interlacing, which is how the conversion writes the
  // PNGs it draws.
  std::string linhas(static_cast<size_t>(im.altura) * (1 + im.largura * 4), '\0');
  uLongf n = linhas.size();
  if (idat.size() < 2 || uncompress(reinterpret_cast<Bytef*>(linhas.data()), &n,
                                    reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK)
    return {-1, ""};
  std::string filtros;
  // The filter byte opens each row; as a digit it gives a string with one character per row, easy
  // to compare.
  for (size_t y = 0; y < im.altura; ++y) filtros += static_cast<char>('0' + linhas[y * (1 + im.largura * 4)]);
  // The top two bits of the second zlib byte hold the level class. A stream that does not inflate
  // has already returned -1, which no real class can equal.
  return {static_cast<unsigned char>(idat[1]) >> 6, filtros};
}

// PNG entries go in as they are (their data are deflated already), the rest deflated; the
// PNGs the conversion draws are written at the fastest level with one fixed filter.
TEST(Pacotes, PngsGuardadosEOsDesenhadosNoNivelRapido) {
  // The clock and compass packs are opened again and copied entry by entry, so that more textures
  // can be added to the same pack.
  const std::string frames = relogio(64);
  auto z = comum::zip::Leitor::abrir_bytes(frames);
  ASSERT_TRUE(z);
  Entradas e;
  for (std::uint64_t i = 0; i < z->quantidade(); ++i) e.emplace_back(z->nome(i), *z->ler(i, 1 << 20));
  // The water is grey, so it has to be tinted and therefore drawn again instead of copied. It is 2
  // x 64, which makes 32 square frames and also brings a water.txt into the output.
  e.emplace_back(
      "assets/minecraft/textures/block/water_still.png",
      gerador::png_bruto(2, 64, PNG_COLOR_TYPE_GRAY, 8, false, std::vector(64, std::vector<std::uint8_t>{90, 91})));
  const std::string tabua = gerador::png(16, 16, {1, 2, 3, 255});
  e.emplace_back("assets/minecraft/textures/block/oak_planks.png", tabua);
  auto r = texturas::converter_pacote(gerador::zip(e), "r.zip");
  ASSERT_TRUE(r) << r.error();
  auto saida = abrir(r->bytes);
  // Equal bytes, not just equal pixels: a texture that needs no change is never encoded again.
  EXPECT_EQ(saida["textures/blocks/wood.png"], tabua);
  // Method 0 is stored and 8 is deflated. The loop covers every entry, copied or drawn.
  for (auto& [nome, metodo] : metodos(r->bytes)) EXPECT_EQ(metodo, nome.ends_with(".png") ? 0 : 8) << nome;
  EXPECT_TRUE(saida.contains("textures/blocks/water.txt") && saida.contains("pack.txt"));
  for (auto nome : {"textures/items/clock.png", "textures/items/compass.png", "textures/blocks/water.png"}) {
    auto [nivel, filtros] = nivel_e_filtros(saida[nome]);
    EXPECT_EQ(nivel, 0) << nome;
    // One '1' for each row: the Sub filter throughout, with no choice made row by row.
    EXPECT_EQ(filtros, std::string(decodificar(saida[nome]).altura, '1')) << nome;
  }
}

TEST(Pacotes, AguaTingidaSoQuandoCinzaENaNomenclaturaNova) {
  // Column 0 is white with alpha 200, the rest is the given colour. White times the tint gives the
  // tint itself, and the alpha shows that tinting leaves transparency alone.
  auto agua = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return gerador::imagem(16, 512, [=](std::uint32_t x, std::uint32_t) -> std::array<std::uint8_t, 4> {
      if (x == 0) return {255, 255, 255, 200};
      return {r, g, b, 255};
    });
  };
  // The first two cases sit on either side of the grey test: channels 100 to 111 are tinted, 100
  // to 112 are not. In the first, integer division gives 24, 48 and 99. The third is pure grey but
  // uses the older "blocks/" folder, and stays as it is.
  struct Caso {
    std::string pasta, nome;
    texturas::Imagem im;
    std::array<std::uint8_t, 4> branco, outro;
  } casos[] = {
      {"block/",
       "water_still",
       agua(100, 105, 111),
       {63, 118, 228, 200},
       {100 * 63 / 255, 105 * 118 / 255, 111 * 228 / 255, 255}},
      {"block/", "water_still", agua(100, 112, 100), {255, 255, 255, 200}, {100, 112, 100, 255}},
      {"blocks/", "water_still", agua(100, 100, 100), {255, 255, 255, 200}, {100, 100, 100, 255}},
  };
  for (auto& c : casos) {
    Entradas e = {{"assets/minecraft/textures/" + c.pasta + c.nome + ".png", *texturas::codificar_png(c.im)},
                  {"assets/minecraft/textures/blocks/planks_oak.png", gerador::png(16, 16, {1, 1, 1, 255})}};
    auto r = texturas::converter_pacote(gerador::zip(e), "a.zip");
    ASSERT_TRUE(r) << r.error();
    auto saida = abrir(r->bytes);
    auto im = decodificar(saida["textures/blocks/water.png"]);
    EXPECT_EQ(pixel(im, 0, 300), c.branco) << c.pasta;
    EXPECT_EQ(pixel(im, 5, 5), c.outro) << c.pasta;
    // A height of 512 over a width of 16 makes 32 frames. Without a .mcmeta each frame lasts 2, so
    // the lines run from "0*2" to "31*2", tinted or not.
    std::string linhas;
    for (int i = 0; i < 32; ++i) linhas += std::to_string(i) + "*2\n";
    EXPECT_EQ(saida["textures/blocks/water.txt"], linhas);
  }
}

TEST(Pacotes, FolhasOpacasSoQuandoOPacoteNaoTem) {
  // A checkerboard: pixels with an odd x + y are fully transparent. Column 2 has alpha 128, the
  // value at the edge of what counts as opaque.
  auto folha = gerador::imagem(4, 4, [](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
    if ((x + y) % 2) return {0, 0, 0, 0};
    return {static_cast<std::uint8_t>(30 + x * 20), 90, 150, static_cast<std::uint8_t>(x == 2 ? 128 : 255)};
  });
  Entradas e = {{"assets/minecraft/textures/block/oak_leaves.png", *texturas::codificar_png(folha)},
                {"assets/minecraft/textures/block/spruce_leaves.png", "não é png"}};
  auto saida = abrir(texturas::converter_pacote(gerador::zip(e), "f.zip")->bytes);
  auto op = decodificar(saida["textures/blocks/leaves_opaque.png"]);
  // Opaque pixels (alpha 128 counts): x 0 and 2 of even rows, 1 and 3 of odd ones; mean red
  // (30 + 70 + 50 + 90) / 4 = 60, green 90, blue 150.
  EXPECT_EQ(pixel(op, 1, 0), (std::array<std::uint8_t, 4>{60 / 3, 90 / 3, 150 / 3, 255}));
  // A pixel that counts as opaque keeps its own colour, and its alpha goes from 128 to 255.
  EXPECT_EQ(pixel(op, 2, 0), (std::array<std::uint8_t, 4>{70, 90, 150, 255}));
  // The spruce texture is not a PNG, so no opaque copy can be drawn from it, but that does not
  // refuse the pack. The jungle one has no source at all.
  EXPECT_FALSE(saida.contains("textures/blocks/leaves_spruce_opaque.png"));
  EXPECT_FALSE(saida.contains("textures/blocks/leaves_jungle_opaque.png"));
  // The pack's own opaque texture is copied as it is.
  Entradas m = {{"assets/minecraft/textures/blocks/leaves_oak.png", *texturas::codificar_png(folha)},
                {"assets/minecraft/textures/blocks/leaves_oak_opaque.png", "própria"},
                {"assets/minecraft/textures/blocks/planks_oak.png", "prova"}};
  // The content is not a PNG, so it can only arrive here by being copied without decoding.
  EXPECT_EQ(abrir(texturas::converter_pacote(gerador::zip(m), "f.zip")->bytes)["textures/blocks/leaves_opaque.png"],
            "própria");
}

// Builds the raw rows that png_bruto takes. bytes_por_pixel only checks what px returns: it counts
// bytes, not samples, so RGBA with 16 bits needs 8.
std::vector<std::vector<std::uint8_t>> linhas_de(
    std::uint32_t l, std::uint32_t a, int bytes_por_pixel,
    const std::function<std::vector<std::uint8_t>(std::uint32_t, std::uint32_t)>& px) {
  std::vector<std::vector<std::uint8_t>> r(a);
  for (std::uint32_t y = 0; y < a; ++y)
    for (std::uint32_t x = 0; x < l; ++x) {
      auto v = px(x, y);
      EXPECT_EQ(static_cast<int>(v.size()), bytes_por_pixel);
      r[y].insert(r[y].end(), v.begin(), v.end());
    }
  return r;
}

TEST(Pacotes, PeleQuadradaPerdeAMetadeDeBaixoEmRgba8DeQualquerTipo) {
  // Each pixel of the 8 x 8 image gets its own value: y adds at most 14, less than the 16 between
  // columns, and the largest is 7 * 16 + 7 * 2 = 126. A swapped, shifted or badly deinterlaced
  // pixel is therefore noticed.
  auto v = [](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(x * 16 + y * 2); };
  std::vector<png_color> paleta;
  // One palette entry for each of the 64 pixels, with pixel (x, y) using entry x + 8 * y.
  for (int i = 0; i < 64; ++i) paleta.push_back({static_cast<png_byte>(i * 4), static_cast<png_byte>(255 - i), 7});
  struct Caso {
    const char* tipo;
    std::string png;
    std::function<std::array<std::uint8_t, 4>(std::uint32_t, std::uint32_t)> esperado;
  } casos[] = {
      {"rgba 16 bits",
       gerador::png_bruto(8, 8, PNG_COLOR_TYPE_RGBA, 16, false,
                          linhas_de(8, 8, 8,
                                    [&](auto x, auto y) {
                                      // Both bytes of every 16-bit sample are equal, so the 8-bit
                                      // value is that same byte.
                                      auto a = v(x, y);
                                      return std::vector<std::uint8_t>{a, a, 1, 1, 2, 2, 200, 200};
                                    })),
       [&](auto x, auto y) {
         return std::array<std::uint8_t, 4>{v(x, y), 1, 2, 200};
       }},
      {"cinza 8 bits entrelaçado",
       gerador::png_bruto(8, 8, PNG_COLOR_TYPE_GRAY, 8, true,
                          linhas_de(8, 8, 1, [&](auto x, auto y) { return std::vector<std::uint8_t>{v(x, y)}; })),
       [&](auto x, auto y) {
         return std::array<std::uint8_t, 4>{v(x, y), v(x, y), v(x, y), 255};
       }},
      {"cinza com alfa 16 bits",
       gerador::png_bruto(8, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false,
                          linhas_de(8, 8, 4,
                                    [&](auto x, auto y) {
                                      // Samples are big-endian and the low bytes differ from the
                                      // high ones here: 9, 0x10 must come out as alpha 9.
                                      return std::vector<std::uint8_t>{v(x, y), 0x77, 9, 0x10};
                                    })),
       [&](auto x, auto y) {
         return std::array<std::uint8_t, 4>{v(x, y), v(x, y), v(x, y), 9};
       }},
      {"paleta com transparência",
       gerador::png_bruto(
           8, 8, PNG_COLOR_TYPE_PALETTE, 8, false,
           linhas_de(8, 8, 1,
                     [&](auto x, auto y) { return std::vector<std::uint8_t>{static_cast<std::uint8_t>(x + 8 * y)}; }),
           paleta, {0, 50}),
       [&](auto x, auto y) {
         // The transparency list has only two values, 0 and 50, for entries 0 and 1; the palette
         // entries after them are opaque.
         auto i = x + 8 * y;
         return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(255 - i), 7,
                                            static_cast<std::uint8_t>(i == 0   ? 0
                                                                      : i == 1 ? 50
                                                                               : 255)};
       }},
      {"rgb 8 bits entrelaçado",
       gerador::png_bruto(8, 8, PNG_COLOR_TYPE_RGB, 8, true,
                          linhas_de(8, 8, 3,
                                    [&](auto x, auto y) {
                                      return std::vector<std::uint8_t>{v(x, y), 3, static_cast<std::uint8_t>(y)};
                                    })),
       [&](auto x, auto y) {
         return std::array<std::uint8_t, 4>{v(x, y), 3, static_cast<std::uint8_t>(y), 255};
       }},
  };
  for (auto& c : casos) {
    auto r = texturas::converter_pacote(gerador::zip({{"assets/minecraft/textures/entity/steve.png", c.png}}), "s.zip");
    ASSERT_TRUE(r) << c.tipo << ": " << r.error();
    auto saida = abrir(r->bytes)["mob/char.png"];
    ASSERT_GE(saida.size(), 26u);
    // Bytes 24 and 25 are the bit depth and the colour type in the PNG header: 8 of signature, 8
    // of chunk length and type, 8 of width and height come first. They are read directly because
    // decoding would hide the stored type.
    EXPECT_EQ(saida[24], 8) << c.tipo << ": profundidade";
    EXPECT_EQ(saida[25], 6) << c.tipo << ": RGBA";
    auto im = decodificar(saida);
    ASSERT_EQ(im.largura, 8u);
    // The square 8 x 8 skin loses its lower half; the loop below then checks that the four upper
    // rows are unchanged.
    ASSERT_EQ(im.altura, 4u);
    for (std::uint32_t y = 0; y < 4; ++y)
      for (std::uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(pixel(im, x, y), c.esperado(x, y)) << c.tipo << " " << x << "," << y;
  }
  // A 64 x 32 skin is the 1.5.2 layout already: copied untouched.
  auto velha = gerador::png(64, 32, {1, 2, 3, 255});
  auto r = texturas::converter_pacote(gerador::zip({{"assets/minecraft/textures/entity/steve.png", velha}}), "s.zip");
  EXPECT_EQ(abrir(r->bytes)["mob/char.png"], velha);
}

// Sets the uncompressed size of every entry, in the local headers and the central directory.
std::string declarar_tamanho(std::string zip, std::uint32_t tamanho) {
  // Writes the size as four little-endian bytes. Only the declared size changes: the compressed
  // data and their length stay true.
  auto pôr = [&](size_t pos) {
    for (int k = 0; k < 4; ++k) zip[pos + k] = static_cast<char>(tamanho >> (8 * k));
  };
  // The uncompressed size is at offset 22 in a local header and at 24 in a central directory
  // record. Both are changed so that the two places agree.
  for (size_t p = 0; (p = zip.find("PK\x03\x04", p)) != std::string::npos; p += 4) pôr(p + 22);
  for (size_t p = 0; (p = zip.find("PK\x01\x02", p)) != std::string::npos; p += 4) pôr(p + 24);
  return zip;
}

// Every limit holds on both roads: the pack's bytes in memory and its file.
TEST(Pacotes, LimitesDoArquivo) {
  auto textura = gerador::png(2, 2, {1, 2, 3, 255});
  Entradas muitas;
  // Exactly 20,000 entries are accepted. The folder added next is entry 20,001 and is refused, so
  // folders count too.
  for (int i = 0; i < 20'000; ++i) muitas.emplace_back("textures/blocks/x" + std::to_string(i), "");
  EXPECT_TRUE(pelos_dois(gerador::zip(muitas), "m.zip"));
  muitas.emplace_back("pasta/", "");
  EXPECT_EQ(erro(pelos_dois(gerador::zip(muitas), "m.zip")), "O pacote tem arquivos demais.");

  // 64 MiB exactly is accepted and one byte more is refused. The content is all zeros, so the zip
  // itself stays small.
  std::string limite(64u << 20, '\0');
  EXPECT_TRUE(pelos_dois(gerador::zip({{"textures/blocks/stone.png", limite}}), "g.zip"));
  limite.push_back('\0');
  EXPECT_EQ(erro(pelos_dois(gerador::zip({{"textures/blocks/stone.png", limite}}), "g.zip")),
            "O pacote tem um arquivo grande demais.");
  // The central directory says 100 bytes, the data hold more than 64 MiB.
  auto mentira = declarar_tamanho(gerador::zip({{"textures/blocks/stone.png", limite}}), 100);
  EXPECT_EQ(erro(pelos_dois(mentira, "g.zip")), "O pacote tem um arquivo grande demais.");

  // The data read decide, not the declared sizes: thirteen entries that say 64 MiB each, and
  // one that says 100 MiB, hold a few bytes and convert.
  Entradas treze;
  for (int i = 0; i < 13; ++i) treze.emplace_back("textures/blocks/t" + std::to_string(i) + ".png", textura);
  EXPECT_EQ(erro(pelos_dois(declarar_tamanho(gerador::zip(treze), 64u << 20), "t.zip")), "");
  EXPECT_EQ(erro(pelos_dois(declarar_tamanho(gerador::zip({treze[0]}), 100u << 20), "t.zip")), "");
  // The data read count, when the declared sizes are small.
  texturas::Limites l;
  // Room for twelve textures when the pack holds thirteen, each declared as one byte: only a count
  // of the bytes really read can refuse it.
  l.total = textura.size() * 12;
  EXPECT_EQ(erro(pelos_dois(declarar_tamanho(gerador::zip(treze), 1), "t.zip", l)), "O pacote é grande demais.");
  // Resetting first removes the total set above, so the refusal that follows comes from pacote
  // alone; both limits share the same text.
  l = {};
  l.pacote = 100;
  EXPECT_EQ(erro(pelos_dois(gerador::zip(treze), "t.zip", l)), "O pacote é grande demais.");

  // An entry read for two outputs counts toward the total once: a total that holds every
  // entry once converts.
  const std::string grande = gerador::png(64, 64, {7, 7, 7, 200});
  struct Caso {
    const char* nome;
    Entradas entradas;
  } duas_vezes[] = {
      {"particles.png para dois alvos", {{"assets/minecraft/textures/particle/particles.png", grande}}},
      {"folhas e a cópia opaca", {{"assets/minecraft/textures/block/oak_leaves.png", grande}}},
  };
  for (auto& c : duas_vezes) {
    texturas::Limites justo;
    // Exactly one reading of the entry fits: counting it again for the second output would pass
    // the total and refuse the pack.
    justo.total = grande.size();
    EXPECT_EQ(erro(pelos_dois(gerador::zip(c.entradas), "d.zip", justo)), "") << c.nome;
  }
}

TEST(Pacotes, NomesPerigososOuDoMacNaoChegamASaida) {
  auto s = gerador::png(2, 2, {1, 1, 1, 255});
  // The string with \x01 is split before "b" because a hex escape takes every hex digit that
  // follows it. \xC2\x85 is the UTF-8 form of the control character U+0085.
  Entradas e = {{"textures/blocks/stone.png", s},
                {"../fora.png", s},
                {"/absoluto.png", s},
                {"textures/../../sobe.png", s},
                {"C:/windows.png", s},
                {"__MACOSX/textures/blocks/._stone.png", "lixo"},
                {"textures/blocks/._dirt.png", "lixo"},
                {"textures\\items\\apple.png", s},
                {"textures/blocks/a\x01"
                 "b.png",
                 s},
                {"textures/blocks/\xC2\x85.png", s},
                {"textures/blocks/" + std::string(300, 'x') + ".png", s}};
  // Bad names do not refuse the pack: their entries are left out and the others convert.
  auto r = texturas::converter_pacote(gerador::zip(e), "n.zip");
  ASSERT_TRUE(r) << r.error();
  std::set<std::string> nomes;
  for (auto& [n, d] : abrir(r->bytes)) nomes.insert(n);
  // The set is compared whole, so an unexpected name fails as well. Backslashes are read as folder
  // separators, which is how apple.png arrives, and pack.txt is written by the conversion.
  EXPECT_EQ(nomes, (std::set<std::string>{"pack.txt", "textures/blocks/stone.png", "textures/items/apple.png"}));
}

class SegundoLeitor : public ::testing::Test {
 protected:
  // Runs a shell command and returns its standard output; error output is included only if the
  // command redirects it. The status must be read after the call and before the next one, which
  // replaces it.
  std::string rodar(const std::string& cmd) {
    std::string saida;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
    status_ = ::pclose(p);
    return saida;
  }
  // Declared before pasta_, which is initialized from it: members are built in the order of their
  // declaration.
  testes::PastaDeTeste pasta_de_teste_{"tex"};
  const std::filesystem::path pasta_ = pasta_de_teste_.caminho();
  int status_ = -1;
};

// What Java's reader prints for one entry: name, size of the image, CRC-32 of its ARGB pixels
// (of the bytes for other files).
std::string linha_como_java(const std::string& nome, const std::string& dados) {
  // Starts from zlib's initial CRC and then feeds the data in pieces, which gives the same value
  // as one pass over all of them.
  uLong crc = crc32(0, nullptr, 0);
  std::string medida = "-";
  if (nome.ends_with(".png")) {
    auto im = decodificar(dados);
    medida = std::to_string(im.largura) + "x" + std::to_string(im.altura);
    for (size_t p = 0; p + 3 < im.rgba.size(); p += 4) {
      // Decoded pixels are stored as RGBA, while the reader sums them with alpha first; in another
      // order the CRCs would never match.
      std::uint8_t argb[4] = {im.rgba[p + 3], im.rgba[p], im.rgba[p + 1], im.rgba[p + 2]};
      crc = crc32(crc, argb, 4);
    }
  } else {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(dados.data()), static_cast<uInt>(dados.size()));
  }
  char hex[16];
  // Lowercase hexadecimal without leading zeros. The lines are compared as text, so the format has
  // to match the reader's exactly.
  std::snprintf(hex, sizeof hex, "%lx", crc);
  return nome + "\t" + medida + "\t" + hex;
}

TEST_F(SegundoLeitor, UnzipEJavaLeemOPacoteConvertidoComOsMesmosPixels) {
  auto e = gerador::pacote_moderno(Nomenclatura::Nova, 16);
  // A 16 x 32 texture is two square frames, and the frametime of 2 in its .mcmeta gives the "0*2"
  // and "1*2" lines checked at the end.
  e.emplace_back("assets/minecraft/textures/block/water_flow.png", gerador::png(16, 32, {90, 90, 95, 255}));
  e.emplace_back("assets/minecraft/textures/block/water_flow.png.mcmeta", R"({"animation":{"frametime":2}})");
  e.emplace_back("pack.png", gerador::png(8, 8, {5, 6, 7, 255}));
  auto r = texturas::converter_pacote(gerador::zip(e), "n.zip");
  ASSERT_TRUE(r) << r.error();
  auto arquivo = pasta_ / "convertido.zip";
  ASSERT_TRUE(comum::gravar_arquivo(arquivo, r->bytes));
  // Also through the file path, which reads entry by entry.
  ASSERT_TRUE(comum::gravar_arquivo(pasta_ / "fonte.zip", gerador::zip(e)));
  auto do_arquivo = texturas::converter_arquivo(pasta_ / "fonte.zip", "n.zip");
  ASSERT_TRUE(do_arquivo);
  EXPECT_EQ(abrir(do_arquivo->bytes), abrir(r->bytes));

  // This checks the archive itself, with the CRC of each entry, before Java looks at the pixels.
  rodar("unzip -tq '" + arquivo.string() + "' 2>&1");
  EXPECT_EQ(status_, 0);
  auto java = rodar(std::string("'") + QUORVEL_JAVA + "' -Djava.awt.headless=true -cp '" + QUORVEL_CLASSES_TEXTURAS +
                    "' LerPacote '" + arquivo.string() + "'");
  ASSERT_EQ(status_, 0) << java;
  // Sets make the order in which Java lists the entries irrelevant. Each line starts with the
  // entry name, so different entries never merge into one.
  std::set<std::string> visto_java, visto_aqui;
  for (auto& l : comum::linhas_de_texto(java)) visto_java.insert(l);
  auto saida = abrir(r->bytes);
  for (auto& [n, d] : saida) visto_aqui.insert(linha_como_java(n, d));
  EXPECT_EQ(visto_java, visto_aqui);
  EXPECT_EQ(saida["textures/blocks/water_flow.txt"], "0*2\n1*2\n");
  EXPECT_EQ(saida.size(), visto_java.size());
}

}  // namespace
