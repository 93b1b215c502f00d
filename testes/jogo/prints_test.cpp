#include "jogo/prints.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using jogo::InfoPrint;

// The test has no main loop: the clipboard step runs at once on the calling thread.
const jogo::NaPrincipal NA_HORA = [](const std::function<void()>& f) { f(); };

template <class T>
std::string erro_de(const std::expected<T, std::string>& r) {
  return r ? "" : r.error();
}

// A refusal ends with the player's words for a system error, never the system's own text.
bool termina_em_palavras_do_jogador(const std::string& texto) {
  for (int e = 1; e < 200; ++e)
    if (texto.ends_with(": " + comum::palavras_do_erro(e))) return true;
  return false;
}

// Made with a PNG writer: an 8-bit RGB image of 1 × 1, and a header that declares 30000 ×
// 30000 (IHDR and IEND with their CRCs, no image data): 45 bytes a decoder would answer by
// allocating 2.5 GiB.
const std::string PNG_1X1(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53"
    "\xde\x00\x00\x00\x0cIDAT\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00"
    "IEND\xae\x42\x60\x82",
    69);
const std::string PNG_30000(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x75\x30\x00\x00\x75\x30\x08\x02\x00\x00\x00\xe9\x45\x6f"
    "\xed\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    45);

TEST(NomeDePrint, Tabela) {
  struct Caso {
    std::string nome;
    bool valido;
  } casos[] = {
      {"2024-01-05_21.14.03.png", true},
      {"A.PNG", true},
      {"x.PnG", true},
      {".png", true},
      {std::string(76, 'a') + ".png", true},
      {"tela \xC3\xA9 1.png", true},
      {"a\xC2\xA0"
       "b.png",
       true},  // a no-break space is not a control character
      {std::string(77, 'a') + ".png", false},
      {"png", false},
      {"a.p", false},
      {"", false},
      {"a.jpg", false},
      {"a.png.txt", false},
      {"a.png ", false},
      {"..png", false},
      {"a..b.png", false},
      {"../a.png", false},
      {"a/b.png", false},
      {"/a.png", false},
      {"a\\b.png", false},
      {"c:a.png", false},
      {"a\tb.png", false},
      {"a\nb.png", false},
      {std::string("a\0b.png", 7), false},
      {"a\x7f.png", false},
      {"a\xC2\x85.png", false},  // U+0085, a C1 control
      {"a\x1b[31m.png", false},
  };
  for (auto& c : casos) EXPECT_EQ(jogo::nome_de_print_valido(c.nome), c.valido) << c.nome;
}

TEST(NomeDePrint, DataEmMilissegundos) {
  struct Caso {
    std::int64_t s;
    long ns;
    std::uint64_t ms;
  } casos[] = {
      {0, 0, 0},          {0, 999999, 0}, {1, 1999999, 1001}, {1700000000, 123456789, 1700000000123},
      {-1, 999999999, 0}, {-86400, 0, 0},
  };
  for (auto& c : casos) EXPECT_EQ(jogo::milissegundos_de(c.s, c.ns), c.ms) << c.s << "." << c.ns;
}

class Prints : public testes::PastaTemporaria {
 protected:
  fs::path pasta() const { return raiz_ / "screenshots"; }
  // A file of `tamanho` bytes dated `segundos` (and `ns`) since 1970.
  void print(const std::string& nome, std::int64_t segundos, size_t tamanho = 1, long ns = 0) {
    gravar(pasta() / nome, std::string(tamanho, 'x'));
    timespec t[2] = {{segundos, ns}, {segundos, ns}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (pasta() / nome).c_str(), t, 0), 0);
  }
};

TEST_F(Prints, ListagemOrdenadaSemPastasLinksNemNomesInvalidos) {
  EXPECT_TRUE(jogo::listar_prints(raiz_).empty());
  EXPECT_FALSE(fs::exists(pasta()));

  print("b.png", 1700000000, 10, 500000000);
  print("a.png", 1700000000, 20, 500999999);  // same millisecond as b.png
  print("c.PNG", 1700000100, 30);
  print("antigo.png", -86400 * 365, 40);
  print("notas.txt", 1800000000);
  print("a..b.png", 1800000000);
  print("x\x01.png", 1800000000);
  fs::create_directories(pasta() / "f.png");
  fs::create_symlink(pasta() / "c.PNG", pasta() / "link.png");
  fs::create_symlink(pasta() / "nada", pasta() / "quebrado.png");

  EXPECT_EQ(jogo::listar_prints(raiz_), (std::vector<InfoPrint>{{"c.PNG", 30, 1700000100000},
                                                                {"b.png", 10, 1700000000500},
                                                                {"a.png", 20, 1700000000500},
                                                                {"antigo.png", 40, 0}}));
  EXPECT_EQ(comum::escrever_json(jogo::para_json({{"b.png", 10, 1700000000500}})),
            R"([{"nome":"b.png","tamanho":10,"data":1700000000500}])");
}

TEST_F(Prints, TrezentosMaisNovos) {
  for (int i = 0; i < 301; ++i) print("p" + std::to_string(1000 + i) + ".png", 1600000000 + i);
  auto lista = jogo::listar_prints(raiz_);
  ASSERT_EQ(lista.size(), jogo::MAX_PRINTS);
  EXPECT_EQ(lista.front().nome, "p1300.png");
  EXPECT_EQ(lista.back().nome, "p1001.png");
  for (auto& p : lista) EXPECT_NE(p.nome, "p1000.png");
}

TEST_F(Prints, PastaIlegivelDaListaVazia) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any folder";
  print("a.png", 1700000000);
  fs::permissions(pasta(), fs::perms::none);
  EXPECT_TRUE(jogo::listar_prints(raiz_).empty());
  fs::permissions(pasta(), fs::perms::owner_all);
}

TEST_F(Prints, LerAbrirECopiarConferemONome) {
  print("a.png", 1700000000, 3);
  fs::create_directories(pasta() / "f.png");
  gravar(raiz_ / "fora.png", "segredo");
  // Links are hidden by the listing, wherever they lead: none is read, copied or shown.
  fs::create_symlink(pasta() / "a.png", pasta() / "link.png");
  fs::create_symlink(raiz_ / "fora.png", pasta() / "fora-link.png");
  fs::create_symlink(raiz_ / "sumiu.png", pasta() / "quebrado.png");
  ASSERT_EQ(::mkfifo((pasta() / "cano.png").c_str(), 0600), 0);

  EXPECT_EQ(jogo::ler_print(raiz_, "a.png"), "xxx");
  struct Caso {
    std::string nome;
    std::string_view erro;
  } casos[] = {
      {"link.png", jogo::PRINT_SUMIU},
      {"fora-link.png", jogo::PRINT_SUMIU},
      {"quebrado.png", jogo::PRINT_SUMIU},
      {"cano.png", jogo::PRINT_SUMIU},
      {"f.png", jogo::PRINT_SUMIU},
      {"b.png", jogo::PRINT_SUMIU},
      {"A.png", jogo::PRINT_SUMIU},
      {"../fora.png", jogo::NOME_DE_PRINT_INVALIDO},
      {"", jogo::NOME_DE_PRINT_INVALIDO},
      {std::string("a.png\0.png", 10), jogo::NOME_DE_PRINT_INVALIDO},
      {"a.txt", jogo::NOME_DE_PRINT_INVALIDO},
  };
  for (auto& c : casos) {
    EXPECT_EQ(erro_de(jogo::ler_print(raiz_, c.nome)), c.erro) << c.nome;
    EXPECT_EQ(erro_de(jogo::copiar_print(raiz_, c.nome, NA_HORA)), c.erro) << c.nome;
    EXPECT_EQ(erro_de(jogo::abrir_prints(raiz_, c.nome)), c.erro) << c.nome;
  }
  // Not an image, whatever its name says.
  EXPECT_EQ(erro_de(jogo::copiar_print(raiz_, "a.png", NA_HORA)), jogo::PRINT_NAO_COPIADO);
}

// A file far larger than any screenshot is refused by its size, before it is held whole.
TEST_F(Prints, ArquivoGrandeDemaisRecusadoPeloTamanho) {
  for (std::uint64_t tamanho : {jogo::MAX_TAMANHO_PRINT, jogo::MAX_TAMANHO_PRINT + 1, std::uint64_t{300} << 20}) {
    SCOPED_TRACE(tamanho);
    print("grande.png", 1700000000);
    fs::resize_file(pasta() / "grande.png", tamanho);  // sparse: nothing is written
    auto lido = jogo::ler_print(raiz_, "grande.png");
    if (tamanho <= jogo::MAX_TAMANHO_PRINT) {
      ASSERT_TRUE(lido) << lido.error();
      EXPECT_EQ(lido->size(), tamanho);
    } else {
      EXPECT_EQ(erro_de(lido), jogo::PRINT_GRANDE_DEMAIS);
      EXPECT_EQ(erro_de(jogo::copiar_print(raiz_, "grande.png", NA_HORA)), jogo::PRINT_GRANDE_DEMAIS);
    }
  }
}

// The declared size is refused from the header, before the file is decoded; a file that does
// not decode is refused before the main thread is asked for anything, since only a decoded
// image goes there. (This process has no display: even a good image is not copied here.)
TEST_F(Prints, CopiarRecusaPeloCabecalhoEDecodificaForaDaPrincipal) {
  ASSERT_LE(std::uint64_t{7680} * 4320, jogo::MAX_PIXELS_PRINT);  // an 8K screen's screenshot
  gravar(pasta() / "enorme.png", PNG_30000);
  gravar(pasta() / "normal.png", PNG_1X1);
  gravar(pasta() / "cortado.png", PNG_1X1.substr(0, 30));  // the size is there, the rest is not
  gravar(pasta() / "texto.png", "isto nao e um png");
  struct Caso {
    const char* nome;
    std::string_view erro;
    int na_principal;
  } casos[] = {
      {"enorme.png", jogo::PRINT_GRANDE_DEMAIS, 0},
      {"cortado.png", jogo::PRINT_NAO_COPIADO, 0},
      {"texto.png", jogo::PRINT_NAO_COPIADO, 0},
      {"normal.png", jogo::PRINT_NAO_COPIADO, 1},
  };
  for (auto& c : casos) {
    int vezes = 0;
    const jogo::NaPrincipal contar = [&vezes](const std::function<void()>& f) {
      ++vezes;
      f();
    };
    EXPECT_EQ(erro_de(jogo::copiar_print(raiz_, c.nome, contar)), c.erro) << c.nome;
    EXPECT_EQ(vezes, c.na_principal) << c.nome;
  }
}

TEST_F(Prints, AbrirCriaAPastaAntesDeConferirONome) {
  EXPECT_EQ(erro_de(jogo::abrir_prints(raiz_, "")), jogo::NOME_DE_PRINT_INVALIDO);
  EXPECT_TRUE(fs::is_directory(pasta()));

  fs::remove_all(raiz_);
  gravar(raiz_, "um arquivo no lugar da raiz");
  auto r = jogo::abrir_prints(raiz_, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("screenshots"), std::string::npos) << r.error();
  EXPECT_TRUE(termina_em_palavras_do_jogador(r.error())) << r.error();
}

TEST_F(Prints, LeituraQueFalhaRejeitaComOErro) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  print("a.png", 1700000000);
  fs::permissions(pasta() / "a.png", fs::perms::none);
  for (const std::string& erro :
       {erro_de(jogo::ler_print(raiz_, "a.png")), erro_de(jogo::copiar_print(raiz_, "a.png", NA_HORA))}) {
    EXPECT_NE(erro.find("a.png"), std::string::npos) << erro;
    EXPECT_TRUE(termina_em_palavras_do_jogador(erro)) << erro;
  }
}

}  // namespace
