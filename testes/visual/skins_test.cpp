// Imported and worn skins: the PNG check, the id, the name clean-up and the list repair.
#include "visual/skins.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "testes/visual/png_de_teste.hpp"

namespace {

using testes::png;
using visual::SkinImportada;
namespace fs = std::filesystem;

// Expected in two tests: the limit is 12,288 bytes inclusive, so a PNG of exactly that size passes
// and one of 12,289 gets this text.
const std::string GRANDE = "A skin passa de 12 KB. Salve o PNG de novo, sem nada extra.";
const std::string NAO_PNG = "Isso não é um PNG.";

// Some cases break several rules at once, and the error expected fixes which check runs first:
// 13,000 bytes of junk are no PNG either, yet must be refused for their size. Size comes first,
// then the signature and IHDR, then the measures.
TEST(ConferirPngDeSkin, NaOrdemTamanhoAssinaturaMedidas) {
  struct Caso {
    const char* nome;
    std::string bytes;
    std::string erro;  // empty: passes
  } casos[] = {
      {"13.000 bytes de lixo", std::string(13000, 'z'), GRANDE},
      {"12.289 bytes de um PNG bom", png(64, 64, 0, 12289), GRANDE},
      {"exatamente 12.288", png(64, 64, 0, 12288), ""},
      {"23 bytes com assinatura", png(64, 64).substr(0, 23), NAO_PNG},
      {"assinatura errada", "\x89PNG\r\n\x1a\x0b" + png(64, 64).substr(8), NAO_PNG},
      {"sem IHDR", png(64, 64).replace(12, 4, "IDAT"), NAO_PNG},
      {"64 x 48", png(64, 48), "A skin precisa ter 64x32 ou 64x64 (esta tem 64x48)."},
      {"128 x 64", png(128, 64), "A skin precisa ter 64x32 ou 64x64 (esta tem 128x64)."},
      {"medidas enormes", png(0xFFFFFFFF, 64), "A skin precisa ter 64x32 ou 64x64 (esta tem 4294967295x64)."},
      {"64 x 32", png(64, 32), ""},
      {"só o cabeçalho de 24 bytes", png(64, 64).substr(0, 24), ""},
  };
  for (auto& c : casos) {
    // An ASSERT below ends the whole test, not just this turn of the loop, so the trace is what
    // names the case that stopped it.
    SCOPED_TRACE(c.nome);
    auto r = visual::conferir_png_de_skin(c.bytes);
    if (c.erro.empty()) {
      ASSERT_TRUE(r) << r.error();
      // The value returned on success is the height. Byte 23 is the last of the big-endian height,
      // enough for 32 and 64, and a passing case has at least 24 bytes. Going through unsigned
      // char keeps a high byte from being sign-extended.
      EXPECT_EQ(*r, static_cast<std::uint32_t>(static_cast<unsigned char>(c.bytes[23])));
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), c.erro);
    }
  }
}

TEST(IdDaSkin, PrimeirosDezesseisDoSha256) {
  // The id is the first 8 bytes of the digest as 16 lower-case hex digits; "abc" is the well-known
  // SHA-256 test input.
  EXPECT_EQ(visual::id_da_skin("abc"), "ba7816bf8f01cfea");
  EXPECT_TRUE(visual::id_de_skin_valido("ba7816bf8f01cfea"));
  // One rule broken by each: upper case, 15 digits, 17 digits, a letter past f, and a path. The
  // path is exactly 16 characters long, so only the check on the characters can refuse it.
  for (const char* id :
       {"BA7816BF8F01CFEA", "ba7816bf8f01cfe", "ba7816bf8f01cfeaa", "ba7816bf8f01cfeg", "../../skin.png.."})
    EXPECT_FALSE(visual::id_de_skin_valido(id)) << id;
}

// Control characters count as white space, runs of it shrink to one space, and the ends are
// trimmed after the cut to 24 code points. In the case ending in "xyz" the 24th character is the
// space, so the cut leaves it last and trimming gives 23 letters. Some literals are split because
// a hex escape would otherwise swallow the letter after it.
TEST(SanearNomeSkin, CaracteresDeCodigo) {
  struct Caso {
    std::string entrada;
    // No value means that nothing visible was left, which callers must tell apart from a usable
    // name.
    std::optional<std::string> saida;
  } casos[] = {
      {"Ana\tBeta", "Ana Beta"},
      {"  muito   espaço  ", "muito espaço"},
      {"a\x01"
       "b\x7f"
       "c",
       "a b c"},
      {"x\u0090y\u0085z", "x y z"},  // C1 controls, U+0085 is also white space
      {"um\u3000dois\u00a0tres\u2028quatro", "um dois tres quatro"},
      {std::string(30, 'a'), std::string(24, 'a')},
      {"éééééééééééééééééééééééééé", "éééééééééééééééééééééééé"},  // 26 -> 24 code points, 48 bytes
      {"abcdefghijklmnopqrstuvw xyz", "abcdefghijklmnopqrstuvw"},  // the cut falls after the space
      {"🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂", "🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂🙂"},
      {"", std::nullopt},
      {" \t\r\n\u2003", std::nullopt},
      {"\x01\x02\u009f", std::nullopt},
  };
  for (auto& c : casos) EXPECT_EQ(visual::sanear_nome_skin(c.entrada), c.saida) << c.entrada;
}

class Skins : public testes::PastaTemporaria {
 protected:
  fs::path skins() const { return raiz_ / "quorvel" / "skins"; }
  fs::path lista() const { return skins() / "lista.json"; }
  // Puts a skin file under its content id (or the name given) and returns the id.
  std::string por_skin(const std::string& bytes, std::string nome = "") {
    // The id comes from the bytes even when `nome` puts the file elsewhere, so a test can plant a
    // misnamed file and still know the id its content deserves.
    std::string id = visual::id_da_skin(bytes);
    gravar(skins() / (nome.empty() ? id + ".png" : nome), bytes);
    return id;
  }
  // Not a pure read: it may write the list and rename or remove skin files, so the order of calls
  // in a test matters.
  std::vector<SkinImportada> lida() { return visual::ler_lista_skins(raiz_); }
  // Tells whether a file was replaced: a rename over it brings another inode, even with equal
  // bytes. A missing file gives 0, so check for that before comparing two results.
  ino_t inode(const fs::path& p) const {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(Skins, ListaAusenteAdotaOsArquivosPorNomeESegundaLeituraNaoGrava) {
  std::vector<std::string> ids;
  // Heights go 32, 64, 32, and the mark `i` makes each content, and so each id, different.
  for (int i = 0; i < 3; ++i) ids.push_back(por_skin(png(64, 32 << (i % 2), i)));
  por_skin("não é png", "0123456789abcdef.png");  // name is not its content id
  gravar(skins() / "LEIA-ME.txt", "fica");
  std::string maiusculo = png(64, 64, 50);
  // Right content under an upper-case name: the name is not a valid id, so the file is neither
  // adopted nor renamed.
  por_skin(maiusculo, comum::maiusculas_ascii(visual::id_da_skin(maiusculo)) + ".png");
  // Adoption follows the file names, which are the ids here, so the expected order is the sorted
  // one.
  std::ranges::sort(ids);
  auto l = lida();
  ASSERT_EQ(l.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(l[i], (SkinImportada{ids[i], "Minha skin"}));
  EXPECT_EQ(lida(), l);
  auto antes = inode(lista());
  // Without this, a list that was never written would give 0 both times and pass the comparison
  // below.
  ASSERT_NE(antes, 0u);
  EXPECT_EQ(lida(), l);
  EXPECT_EQ(inode(lista()), antes) << "a second read rewrote the list";
  // Three skins, the misnamed PNG, the text file, the upper-case copy and the new lista.json make
  // 7.
  EXPECT_EQ(std::distance(fs::directory_iterator(skins()), fs::directory_iterator()), 7) << "a stray file was touched";
}

// Covers both a missing folder and an empty one: with nothing to adopt, reading must create
// neither the folder nor the list.
TEST_F(Skins, ListaAusentePastaVaziaNaoCriaNada) {
  EXPECT_TRUE(lida().empty());
  EXPECT_FALSE(fs::exists(skins()));
  fs::create_directories(skins());
  EXPECT_TRUE(lida().empty());
  EXPECT_FALSE(fs::exists(lista()));
}

// A text of the wrong shape voids the whole list, unlike the well-formed entries that
// ReparosDaLista sees mended one by one. The skin on disk is not adopted meanwhile, since that
// would overwrite a list the player might still recover.
TEST_F(Skins, ListaCorrompidaDaVazioSemTocarEmNada) {
  std::string id = por_skin(png(64, 64, 1));
  for (const char* texto : {"{\"id\": \"x\"}", "[{\"id\": \"abc\"", "[{\"id\": 1, \"nome\": \"a\"}]",
                            "[[\"0123456789abcdef\"]]", "[{\"id\": \"0123456789abcdef\"}]", ""}) {
    SCOPED_TRACE(texto);
    gravar(lista(), texto);
    EXPECT_TRUE(lida().empty());
    // Compared byte for byte, so even a rewrite as an empty list would fail.
    EXPECT_EQ(comum::ler_arquivo(lista()).value(), texto);
    EXPECT_TRUE(fs::exists(skins() / (id + ".png")));
  }
  // The next import replaces the list; the read after it adopts the rest of the folder.
  auto r = visual::importar_skin(raiz_, png(64, 32, 2), "Nova");
  ASSERT_TRUE(r) << r.error();
  // Must stop the test on failure, as the next line indexes the second entry. The import comes
  // first and the adopted skin after it, under the default name.
  ASSERT_EQ(lida().size(), 2u);
  EXPECT_EQ(lida()[1], (SkinImportada{id, "Minha skin"}));
}

// Each entry of the list needs a different repair, in one read: a changed content id, a pair with
// an empty name, a missing file, a repeat and an upper-case id. Only the first two survive, in
// their order.
TEST_F(Skins, ReparosDaLista) {
  const std::string a = png(64, 64, 1), b = png(64, 64, 2), c = png(64, 32, 3);
  // `c` gets an id but no file of its own; its bytes reach the disk only under the name of `ida`.
  const std::string ida = por_skin(a), idb = por_skin(b), idc = visual::id_da_skin(c);
  // A listed file replaced by another valid skin's bytes: the entry follows its content.
  gravar(skins() / (ida + ".png"), c);
  const std::string sumida = "fedcba9876543210";
  gravar(lista(),
         comum::escrever_json(comum::json::parse("[{\"id\": \"" + ida +
                                                 "\", \"nome\": \"  A\\tprimeira \", \"extra\": 1},"
                                                 "[\"" +
                                                 idb +
                                                 "\", \"\"],"
                                                 "{\"id\": \"" +
                                                 sumida +
                                                 "\", \"nome\": \"sem arquivo\"},"
                                                 "{\"id\": \"" +
                                                 idb +
                                                 "\", \"nome\": \"repetida\"},"
                                                 "{\"id\": \"" +
                                                 comum::maiusculas_ascii(idb) + "\", \"nome\": \"maiúscula\"}]")));
  por_skin(b, "0000000000000000.png");  // a copy of a listed skin under another id-like name
  auto l = lida();
  EXPECT_EQ(l, (std::vector<SkinImportada>{{idc, "A primeira"}, {idb, "Minha skin"}}));
  EXPECT_EQ(comum::ler_arquivo(skins() / (idc + ".png")).value(), c);
  EXPECT_FALSE(fs::exists(skins() / (ida + ".png"))) << "the old file is a stray copy now";
  EXPECT_FALSE(fs::exists(skins() / "0000000000000000.png"));
  // The exact text matters: two-space indent, id before nome, and the unknown key "extra" dropped.
  EXPECT_EQ(comum::ler_arquivo(lista()).value(), "[\n  {\n    \"id\": \"" + idc +
                                                     "\",\n    \"nome\": \"A primeira\"\n  },\n  {\n    \"id\": \"" +
                                                     idb + "\",\n    \"nome\": \"Minha skin\"\n  }\n]");
  // A repaired list must need no further repair, or every read would write to disk.
  auto antes = inode(lista());
  EXPECT_EQ(lida(), l);
  EXPECT_EQ(inode(lista()), antes);
}

// Position decides, not which entry already had the right id: the first one keeps its name,
// "segunda", although its file name was the wrong one.
TEST_F(Skins, DuasEntradasDeMesmoConteudoFicaAPrimeira) {
  const std::string a = png(64, 64, 1);
  const std::string id = por_skin(a);
  por_skin(a, "1111111111111111.png");
  gravar(lista(),
         "[{\"id\": \"1111111111111111\", \"nome\": \"segunda\"}, {\"id\": \"" + id + "\", \"nome\": \"primeira\"}]");
  // The first entry takes the content id; the second then repeats it.
  EXPECT_EQ(lida(), (std::vector<SkinImportada>{{id, "segunda"}}));
}

TEST_F(Skins, NoMaximoDozeAdotadas) {
  std::vector<std::string> ids;
  for (int i = 0; i < 14; ++i) ids.push_back(por_skin(png(64, 64, i)));
  std::ranges::sort(ids);
  auto l = lida();
  ASSERT_EQ(l.size(), 12u);
  // With 14 files the 12 lowest ids are adopted, so the last is at index 11 and the two highest
  // stay out.
  EXPECT_EQ(l.back().id, ids[11]);
}

TEST_F(Skins, ImportarRenomearExcluir) {
  auto r = visual::importar_skin(raiz_, png(64, 64, 0), "  Minha\tprimeira  ");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->ja_existia);
  EXPECT_EQ(r->skin.nome, "Minha primeira");
  EXPECT_EQ(comum::escrever_json(visual::para_json(*r)),
            "{\"skin\":{\"id\":\"" + r->skin.id + "\",\"nome\":\"Minha primeira\"},\"ja_existia\":false}");
  // Eleven more fill the list to its 12. A name with nothing left after cleaning falls back to the
  // default here, while renaming refuses it.
  for (int i = 1; i < 12; ++i) ASSERT_TRUE(visual::importar_skin(raiz_, png(64, 32, i), "\x01\x02"));
  EXPECT_EQ(lida().back().nome, "Minha skin");
  // Full: the same bytes are still found, with the first name; new bytes are refused.
  auto de_novo = visual::importar_skin(raiz_, png(64, 64, 0), "outro nome");
  ASSERT_TRUE(de_novo);
  EXPECT_TRUE(de_novo->ja_existia);
  EXPECT_EQ(de_novo->skin, r->skin);
  auto cheia = visual::importar_skin(raiz_, png(64, 64, 99), "x");
  ASSERT_FALSE(cheia);
  EXPECT_EQ(cheia.error(), "Você já tem 12 skins importadas. Exclua uma antes de importar outra.");
  // The list is full at this point, yet the size error is the one given: the bytes are checked
  // before the room left.
  EXPECT_EQ(visual::importar_skin(raiz_, std::string(13000, 'z'), "x").error(), GRANDE);

  auto renomeada = visual::renomear_skin(raiz_, r->skin.id, std::string(30, 'n'));
  ASSERT_TRUE(renomeada);
  EXPECT_EQ(renomeada->nome, std::string(24, 'n'));
  EXPECT_EQ(lida().front().nome, std::string(24, 'n'));
  EXPECT_EQ(visual::renomear_skin(raiz_, r->skin.id, " \t ").error(), "O nome precisa ter de 1 a 24 letras.");
  EXPECT_EQ(visual::renomear_skin(raiz_, comum::maiusculas_ascii(r->skin.id), "x").error(),
            "Essa skin não existe mais.");

  // Deleting the worn skin says so and leaves skin.png; the freed place takes a new import.
  ASSERT_TRUE(visual::salvar_skin(raiz_, png(64, 64, 0)));
  auto excluida = visual::excluir_skin(raiz_, r->skin.id);
  ASSERT_TRUE(excluida);
  // Two layers: the line above asks whether the deletion worked, this one whether the deleted skin
  // was the worn one.
  EXPECT_TRUE(*excluida);
  EXPECT_EQ(visual::ler_skin_atual(raiz_), png(64, 64, 0));
  EXPECT_FALSE(fs::exists(skins() / (r->skin.id + ".png")));
  EXPECT_EQ(lida().size(), 11u);
  EXPECT_EQ(visual::excluir_skin(raiz_, r->skin.id).error(), "Essa skin não existe mais.");
  auto outra = lida().front();
  // Not the worn skin, so false; value() throws on an error, which keeps a failed deletion from
  // passing as false.
  EXPECT_FALSE(visual::excluir_skin(raiz_, outra.id).value());
  // The same bytes that were refused when the list was full.
  EXPECT_TRUE(visual::importar_skin(raiz_, png(64, 64, 99), "x"));
}

TEST_F(Skins, SkinVestidaEImportadaPorId) {
  EXPECT_EQ(visual::ler_skin_atual(raiz_), "");
  EXPECT_EQ(visual::salvar_skin(raiz_, png(64, 48)).error(), "A skin precisa ter 64x32 ou 64x64 (esta tem 64x48).");
  EXPECT_FALSE(fs::exists(agente() / "skin.png"));
  // The size argument only pads, so 24 cuts nothing: this has 33 bytes, the 24 of the header, two
  // more and the seven of "marca-7".
  const std::string bytes = png(64, 32, 7, 24);  // a valid header is all that is looked at
  ASSERT_TRUE(visual::salvar_skin(raiz_, bytes));
  EXPECT_EQ(ler(agente() / "skin.png"), bytes);
  const std::string id = por_skin(bytes);
  // No list exists yet: reading by id needs just the file.
  EXPECT_EQ(visual::ler_skin_importada(raiz_, id), bytes);
  EXPECT_EQ(visual::ler_skin_importada(raiz_, comum::maiusculas_ascii(id)), "");
  // Nine characters plus seven make 16, the length of a real id, so the length alone cannot stop
  // this path.
  EXPECT_EQ(visual::ler_skin_importada(raiz_, "../skins/" + id.substr(0, 7)), "");
}

TEST_F(Skins, ListaQueNaoSeGravaRejeitaEOPngFicaParaDepois) {
  // A folder in the list's place: the rename over it fails, as root too.
  fs::create_directories(lista() / "x");
  const std::string bytes = png(64, 64, 1);
  auto r = visual::importar_skin(raiz_, bytes, "a");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("lista.json"), std::string::npos) << r.error();
  EXPECT_FALSE(fs::exists(skins() / "lista.json.tmp"));
  // The PNG is written before the list, so a failure between the two loses only the name: the next
  // read adopts the file as "Minha skin", not "a".
  EXPECT_EQ(ler(skins() / (visual::id_da_skin(bytes) + ".png")), bytes);
  fs::remove_all(lista());
  EXPECT_EQ(lida(), (std::vector<SkinImportada>{{visual::id_da_skin(bytes), "Minha skin"}}));
}

}  // namespace

namespace {

// The agent reads skin.png every few seconds: one holding the old file reads it whole after
// a new skin is saved, and no temporary stays.
TEST_F(Skins, SkinVestidaTrocadaPorInteiro) {
  const std::string antiga = png(64, 32, 1), nova = png(64, 64, 2);
  ASSERT_TRUE(visual::salvar_skin(raiz_, antiga));
  // This descriptor stays on the file it opened. Writing skin.png in place would change what it
  // reads; a rename over the path leaves it the old bytes.
  int fd = ::open((raiz_ / "quorvel" / "skin.png").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(visual::salvar_skin(raiz_, nova));
  // 16 spare bytes, so that a file that had grown would show up as a longer read.
  std::string lido(antiga.size() + 16, '\0');
  auto n = ::pread(fd, lido.data(), lido.size(), 0);
  ::close(fd);
  // A failed read becomes an empty string, which the comparison then reports.
  lido.resize(n < 0 ? 0 : static_cast<size_t>(n));
  EXPECT_EQ(lido, antiga);
  EXPECT_EQ(visual::ler_skin_atual(raiz_), nova);
  EXPECT_FALSE(fs::exists(raiz_ / "quorvel" / ".skin.png.tmp"));
}

}  // namespace
