// Import and conversion over a private data root: the x-nome header, the body, the size limit,
// clean and free names, the originals folder, and what a failure leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "gerador.hpp"
#include "pasta_de_pacotes.hpp"
#include "testes/comum/filho.hpp"
#include "texturas/importacao.hpp"

namespace {

namespace fs = std::filesystem;
using gerador::Entradas;

// Adds to the base fixture the two places these tests inspect besides the visible packs: the
// folder for originals and the dot-prefixed names, which is the form temporaries take.
class Importacao : public testes::PastaDePacotes {
 protected:
  // Only builds the path and never creates the folder, so a test can check that a failed
  // conversion left it absent.
  fs::path originais() const { return pacotes() / "originais"; }
  // The hidden entries of texturepacks, sorted.
  std::vector<std::string> escondidos() const {
    // Errors go to ec instead of being thrown, so a packs folder that doesn't exist yet gives an
    // empty list. Sorting is needed because directory order is unspecified and callers compare
    // whole vectors.
    std::vector<std::string> r;
    std::error_code ec;
    for (fs::directory_iterator it(pacotes(), ec), fim; !ec && it != fim; it.increment(ec))
      if (it->path().filename().string().starts_with('.')) r.push_back(it->path().filename());
    std::ranges::sort(r);
    return r;
  }
};

// A pack of the newest naming with a few textures and its description.
std::string pacote_novo() {
  // The description is passed with its own quotes because gerador::mcmeta pastes it into the JSON
  // as is. ImportarDuasVezes expects this exact pack to report 1.21+, 97 percent and "Novo", so
  // changing its contents changes those figures too.
  auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16);
  e.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Novo")"));
  return gerador::zip(e);
}
// A readable zip that holds nothing but terrain.png, which is enough for the converter to refuse
// it as 1.4 or earlier. It serves both as a failing input and as an unrelated pack that occupies a
// name.
const std::string ANTIGO_14 = gerador::zip({{"terrain.png", gerador::png(16, 16, {1, 1, 1, 255})}});

TEST(NomeDoCabecalho, Decodificacao) {
  // A broken escape stays as literal text and decoding goes on after it: in "%zz%41" only the
  // second becomes 'A'. A decoded byte that isn't UTF-8 turns into U+FFFD, while a raw DEL or
  // non-ASCII byte discards the whole value for "Pacote.zip". A present but empty header stays
  // empty, unlike an absent one. The expected "a\x05" "b" is split because a hex escape would
  // otherwise swallow the 'b'.
  struct Caso {
    std::optional<std::string> valor;
    std::string nome;
  } casos[] = {
      {"Meu%20Pacote%20%28HD%29.zip", "Meu Pacote (HD).zip"},
      {"100%.zip", "100%.zip"},
      {"%C3%A7", "ç"},
      {"%FF", "\xEF\xBF\xBD"},
      {"a%+5b",
       "a\x05"
       "b"},  // the '+' of a signed number is taken, as the decoder does
      {"%2", "%2"},
      {"%zz%41", "%zzA"},
      {"a\tb", "a\tb"},
      {"", ""},
      {"a\x7F", "Pacote.zip"},
      {"\xC3\xA7.zip", "Pacote.zip"},
      {std::nullopt, "Pacote.zip"},
  };
  for (auto& c : casos) EXPECT_EQ(texturas::nome_do_cabecalho(c.valor), c.nome) << c.valor.value_or("<sem>");
}

TEST(CorpoDoPedido, ListaDeBytes) {
  // 80 and 75 are 'P' and 'K', and 255 is the highest value accepted.
  EXPECT_EQ(texturas::bytes_de_lista_json("[80,75,255]"), "PK\xFF");
  // The explicit length 3 keeps the leading zero byte, which would otherwise end the expected
  // string at once. Whitespace is accepted around brackets, numbers and commas. The refused forms
  // below include valid JSON such as [1e2], [1.5] and the empty list, and all of them give the
  // same error.
  EXPECT_EQ(texturas::bytes_de_lista_json(" \r\n[ 0 ,\t9,\n10 ] \n"), std::string("\0\t\n", 3));
  for (const char* ruim : {"[]", "[256]", "[1.5]", "{}", "\"PK\"", "[-1]", "[01]", "[1e2]", "[1,]", "[1 2]", "[1]x",
                           "[1", "[,1]", "[0255]", "[1000]", "[null]", ""})
    EXPECT_EQ(texturas::bytes_de_lista_json(ruim).error(), texturas::ARQUIVO_NAO_CHEGOU) << ruim;
}

TEST(SanearNome, SempreUmNomeValido) {
  // Only the part after the last slash or backslash counts, so "../a:b?.zip" starts as "a:b?.zip"
  // and its two forbidden characters become underscores. Leading dots and spaces go, which turns
  // ".zip" into plain "zip", runs of dots shrink to one, and a name with nothing left falls back
  // to "Pacote.zip".
  struct Caso {
    std::string entrada, saida;
  } casos[] = {
      {"../a:b?.zip", "a_b_.zip"},
      {" .hidden.zip", "hidden.zip"},
      {".zip", "zip"},
      {"", "Pacote.zip"},
      {"...", "Pacote.zip"},
      {"a\nb\x7F.zip", "a_b_.zip"},
      {"C:\\Users\\x\\Meu.zip", "Meu.zip"},
      {"a...b..zip", "a.b.zip"},
      {"fim.", "fim"},
      {std::string(150, 'x'), std::string(100, 'x')},
  };
  for (auto& c : casos) EXPECT_EQ(texturas::sanear_nome_pacote(c.entrada), c.saida) << c.entrada;
  // 100 two-byte characters are cut on a character boundary, short enough for " (999).zip".
  std::string acentos;
  // Each "é" takes two bytes in UTF-8, so the input is 200 bytes long. The expected 110 bytes are
  // 55 whole characters, and the ten bytes of " (999).zip" bring the name to 120, which must still
  // be valid.
  for (int i = 0; i < 100; ++i) acentos += "é";
  auto s = texturas::sanear_nome_pacote(acentos);
  EXPECT_EQ(s.size(), 110u);
  EXPECT_TRUE(texturas::nome_de_pacote_valido(s + " (999).zip"));
}

TEST_F(Importacao, NomeLivreAteONovecentosENoventaENove) {
  fs::create_directories(pacotes());
  // The folder is empty, so no number is added; only the extension changes, to lower case.
  EXPECT_EQ(texturas::nome_livre(pacotes(), "X.ZIP"), "X.zip");
  EXPECT_EQ(texturas::importar_textura(raiz_, pacote_novo(), "X.zip")->arquivo, "X.zip");
  // "X.Zip" is normalised before the search, so it collides with the X.zip just imported and gets
  // number 2.
  EXPECT_EQ(texturas::importar_textura(raiz_, pacote_novo(), "X.Zip")->arquivo, "X (2).zip");
  // The two imports hold X.zip and X (2).zip; these empty files take 3 to 999, which uses up the
  // last number tried. Existence alone makes a name taken, whatever the file's size.
  for (int i = 3; i <= 999; ++i) gravar(pacotes() / ("X (" + std::to_string(i) + ").zip"), "");
  EXPECT_EQ(texturas::nome_livre(pacotes(), "X.zip"), std::nullopt);
  // Known content in the last candidate shows whether the failing import touched it.
  gravar(pacotes() / "X (999).zip", "antes");
  EXPECT_EQ(texturas::importar_textura(raiz_, pacote_novo(), "X.zip").error(), texturas::SEM_NOME_LIVRE);
  EXPECT_EQ(ler(pacotes() / "X (999).zip"), "antes") << "nothing is overwritten";
  EXPECT_EQ(escondidos(), std::vector<std::string>{}) << "the temporary goes with the failure";
}

TEST_F(Importacao, ImportarDuasVezes) {
  const std::string bytes = pacote_novo();
  auto a = texturas::importar_textura(raiz_, bytes, "Pack.ZIP");
  ASSERT_TRUE(a) << a.error();
  auto b = texturas::importar_textura(raiz_, bytes, "Pack.ZIP");
  ASSERT_TRUE(b) << b.error();
  // The extension is normalised first and the number goes before it, giving "Pack (2).zip".
  EXPECT_EQ(a->arquivo, "Pack.zip");
  EXPECT_EQ(b->arquivo, "Pack (2).zip");
  EXPECT_EQ(a->origem, "1.21+");
  EXPECT_EQ(a->porcento, 97u);
  EXPECT_FALSE(a->precisa_converter);
  EXPECT_EQ(a->descricao, "Novo");
  // The registry has one entry per file, keyed by the name the pack finally received and not by
  // the one requested.
  EXPECT_EQ(texturas::ler_texturas_json(raiz_),
            (texturas::Registros{{"Pack.zip", {"1.21+", 97}}, {"Pack (2).zip", {"1.21+", 97}}}));
  // Hidden names are counted here as well, so exactly the two packs may be in the folder.
  std::vector<std::string> restos;
  for (auto& e : fs::directory_iterator(pacotes())) restos.push_back(e.path().filename());
  EXPECT_EQ(restos.size(), 2u) << "no temporary file stays behind";
}

TEST_F(Importacao, LimiteDeTamanho) {
  // One byte over the limit. The pop_back below brings the same buffer to exactly the limit,
  // testing both sides of the boundary.
  std::string corpo(texturas::MAX_IMPORTACAO + 1, '\0');
  EXPECT_EQ(texturas::importar_textura(raiz_, corpo, "a.zip").error(), texturas::PACOTE_GRANDE);
  corpo.pop_back();
  // Exactly the limit reaches the converter, which finds no archive in zeros.
  EXPECT_EQ(texturas::importar_textura(raiz_, corpo, "a.zip").error(), "Esse arquivo não é um .zip válido.");
  // Both failures happen before anything is written: not even the packs folder is created.
  EXPECT_FALSE(fs::exists(pacotes()));
}

TEST_F(Importacao, ConverterUmaPastaEUmZip) {
  const std::string bytes = pacote_novo();
  auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16);
  pasta("MeuPack", e);
  // A link inside the folder is not followed into the rest of the disk.
  gravar(base_ / "segredo.txt", "segredo");
  fs::create_symlink(base_ / "segredo.txt", pacotes() / "MeuPack" / "pack.txt");
  fs::create_directory_symlink(base_, pacotes() / "MeuPack" / "tudo");

  auto p = texturas::converter_textura(raiz_, "MeuPack");
  ASSERT_TRUE(p) << p.error();
  // The folder gains ".zip" for its converted pack, and the folder itself is moved to originais
  // under that same name, still as a directory.
  EXPECT_EQ(p->arquivo, "MeuPack.zip");
  EXPECT_TRUE(fs::is_directory(originais() / "MeuPack.zip"));
  // The link is moved as a link, so its target outside the packs folder isn't copied in.
  EXPECT_TRUE(fs::is_symlink(originais() / "MeuPack.zip" / "pack.txt"));
  auto z = comum::zip::Leitor::abrir_arquivo(pacotes() / "MeuPack.zip");
  ASSERT_TRUE(z);
  for (std::uint64_t i = 0; i < z->quantidade(); ++i) {
    if (z->nome(i) != "pack.txt") continue;
    // The pack carries the generated text and not "segredo", which shows that the linked file was
    // not read as the folder's own pack.txt.
    EXPECT_EQ(*z->ler(i, 1000), "MeuPack\nConvertido de 1.6 a 1.8 pelo Quorvel\n");
  }

  gravar(pacotes() / "X.zip", bytes);
  // The name is already taken among the originals, so the old X.zip must be stored as X (2).zip.
  // The converted pack still keeps the name X.zip, because numbering in the two folders is
  // independent.
  gravar(originais() / "X.zip", "já estava");
  auto x = texturas::converter_textura(raiz_, "X.zip");
  ASSERT_TRUE(x) << x.error();
  EXPECT_EQ(x->arquivo, "X.zip");
  EXPECT_EQ(ler(originais() / "X (2).zip"), bytes);
  EXPECT_EQ(ler(originais() / "X.zip"), "já estava");

  // An upper-case extension gives the two sides different names: the converted pack becomes
  // Y.ZIP.zip, while the original is stored with its extension normalised, as Y.zip. The registry
  // follows the converted name.
  gravar(pacotes() / "Y.ZIP", bytes);
  auto y = texturas::converter_textura(raiz_, "Y.ZIP");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(y->arquivo, "Y.ZIP.zip");
  EXPECT_EQ(ler(originais() / "Y.zip"), bytes);
  EXPECT_EQ(texturas::ler_texturas_json(raiz_).at("Y.ZIP.zip"), (texturas::Info{"1.21+", 97}));
}

TEST_F(Importacao, FalhaDeixaOOriginalComoEstava) {
  // Refused by format, before any original is moved: the bytes stay equal and originais is not
  // even created.
  gravar(pacotes() / "Velho.zip", ANTIGO_14);
  auto r = texturas::converter_textura(raiz_, "Velho.zip");
  EXPECT_EQ(r.error(), "Esse pacote é da 1.4 ou anterior (terrain.png). Esse formato não dá para converter.");
  EXPECT_EQ(ler(pacotes() / "Velho.zip"), ANTIGO_14);
  EXPECT_FALSE(fs::exists(originais()));

  // The converted pack finds no free name: the original stays, and originais holds no copy.
  const std::string bytes = pacote_novo();
  gravar(pacotes() / "Bom.ZIP", bytes);
  // One block texture is enough for this folder to get past format detection, so the error it
  // meets is the missing name.
  gravar(pacotes() / "Pasta" / "pack.txt", "p");
  gravar(pacotes() / "Pasta" / "textures" / "blocks" / "stone.png", gerador::png(2, 2, {1, 1, 1, 255}));
  // The first candidate has no number, so i = 1 makes "Bom.ZIP.zip" and i = 2 makes "Bom.ZIP
  // (2).zip". Together they block all 999 names for both the file and the folder.
  for (int i = 1; i <= 999; ++i) {
    auto sufixo = i == 1 ? std::string(".zip") : " (" + std::to_string(i) + ").zip";
    gravar(pacotes() / ("Bom.ZIP" + sufixo), "");
    gravar(pacotes() / ("Pasta" + sufixo), "");
  }
  for (const char* n : {"Bom.ZIP", "Pasta"}) {
    r = texturas::converter_textura(raiz_, n);
    EXPECT_EQ(r.error(), texturas::SEM_NOME_LIVRE) << n;
    // The names checked are those the originals would have been stored under, so "Bom.ZIP" is
    // looked for as "Bom.zip".
    EXPECT_FALSE(fs::exists(originais() / (std::string(n) == "Pasta" ? "Pasta.zip" : "Bom.zip"))) << n;
  }
  EXPECT_EQ(ler(pacotes() / "Bom.ZIP"), bytes);
  EXPECT_TRUE(fs::is_directory(pacotes() / "Pasta"));
  EXPECT_EQ(escondidos(), std::vector<std::string>{});

  // The originals folder itself, a path that climbs out and a control character are all refused by
  // name, before being looked up as packs.
  for (const char* n : {"originais", "../Bom.zip", "a\nb"})
    EXPECT_EQ(texturas::converter_textura(raiz_, n).error(), texturas::NOME_INVALIDO) << n;
  EXPECT_FALSE(texturas::converter_textura(raiz_, "sumiu.zip"));
}

TEST_F(Importacao, PastaGrandeDemaisSemLerNada) {
  // Sparse files: their sizes count, not the disk they take; a reader would hold them whole.
  struct Caso {
    // "Justa" exceeds the import limit with its large file alone. "Muitos" has four files against
    // a limit of three entries, so the count is what must be reported.
    const char* pasta;
    std::uint64_t tamanho;   // of its one large file
    std::uint64_t entradas;  // the converter's limit
    std::string_view erro;
  } casos[] = {
      {"G", 1ull << 30, 20'000, texturas::PASTA_GRANDE},
      {"Justa", texturas::MAX_IMPORTACAO + 1, 20'000, texturas::PASTA_GRANDE},
      {"Muitos", 300ull << 20, 3, texturas::ARQUIVOS_DEMAIS},
  };
  for (auto& c : casos) {
    const fs::path pasta = pacotes() / c.pasta;
    for (const char* n : {"pack.txt", "textures/blocks/a.png", "textures/blocks/b.png"}) gravar(pasta / n, "x");
    // Created empty and then extended by resize_file, which gives the file its length without
    // writing data.
    gravar(pasta / "textures" / "blocks" / "grande.png", "");
    fs::resize_file(pasta / "textures" / "blocks" / "grande.png", c.tamanho);
    texturas::Limites l;
    l.entradas = c.entradas;
    // Run in a child so that the memory measured belongs to this conversion and not to earlier
    // tests. Reading the 300 MiB or 1 GiB file whole would go far past the 150 allowed below.
    auto [erro, estado, mib] = testes::no_filho([&] {
      auto r = texturas::converter_textura(raiz_, c.pasta, l);
      return r ? std::string("convertido") : r.error();
    });
    EXPECT_EQ(erro, c.erro) << c.pasta;
    EXPECT_LT(mib, 150) << c.pasta << ": the large file was read";
    EXPECT_TRUE(fs::is_directory(pasta));
  }
}

TEST_F(Importacao, ArquivoVazioOuQueNaoAbre) {
  // An empty body and an empty file on disk must end in the same message, although they enter by
  // different functions.
  EXPECT_EQ(texturas::importar_textura(raiz_, "", "v.zip").error(), "Esse arquivo não é um .zip válido.");
  gravar(pacotes() / "Vazio.zip", "");
  EXPECT_EQ(texturas::converter_textura(raiz_, "Vazio.zip").error(), "Esse arquivo não é um .zip válido.");
  // A file the launcher may not read: the reason in the player's words, not a verdict on the archive.
  gravar(pacotes() / "Fechado.zip", pacote_novo());
  fs::permissions(pacotes() / "Fechado.zip", fs::perms::none);
  auto [erro, estado, mib] = testes::no_filho([&] {
    // Root ignores permission bits, so the child gives up its identity first. The group must
    // change before the user, since after setuid it would no longer have the right to. This can't
    // be undone, which is why it happens in a child; if it fails, the marker text makes the
    // expectations below fail.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("<sem usuário>");
    auto r = texturas::converter_textura(raiz_, "Fechado.zip");
    return r ? std::string("convertido") : r.error();
  });
  EXPECT_NE(erro.find(": sem permissão"), std::string::npos) << erro;
  // The system's own wording for the error must not leak into the message, which has its own
  // translation.
  EXPECT_EQ(erro.find(std::strerror(EACCES)), std::string::npos) << erro;
  EXPECT_NE(erro.find("Fechado.zip"), std::string::npos) << erro;
  // A pack gone from the folder: the same words for the system's error.
  EXPECT_EQ(texturas::converter_textura(raiz_, "Sumiu.zip").error(),
            "não foi possível ler " + (pacotes() / "Sumiu.zip").string() + ": arquivo ou pasta não encontrado");
}

// A kill at each point an import or a conversion passes: a pack name never shows a half-made
// pack, the original stays within reach, and what is left hidden goes at the next start or
// with the pack's deletion.
TEST_F(Importacao, InterrompidaEmCadaEtapa) {
  using texturas::Etapa;
  const std::string novo = pacote_novo();
  // arquivo_outro_nome starts from "Moderno.ZIP", whose converted pack gets a different name, so
  // original and result can both be in the folder for a while. With arquivo the result takes the
  // original's own name.
  enum class Tipo { importacao, arquivo, arquivo_outro_nome, pasta };
  struct Caso {
    Tipo tipo;
    Etapa etapa;
  };
  std::vector<Caso> casos;
  // An import has no original to store or remove, so it passes three steps. The two file kinds
  // pass five each and the folder four, which makes 17 cases.
  for (auto e : {Etapa::vez, Etapa::temporario_gravado, Etapa::pacote_no_lugar}) casos.push_back({Tipo::importacao, e});
  for (auto t : {Tipo::arquivo, Tipo::arquivo_outro_nome, Tipo::pasta})
    for (auto e : {Etapa::vez, Etapa::temporario_gravado, Etapa::original_guardado, Etapa::pacote_no_lugar,
                   Etapa::original_retirado})
      if (t != Tipo::pasta || e != Etapa::original_guardado) casos.push_back({t, e});  // a folder is only moved
  for (auto& c : casos) {
    // Each case starts from an empty root, because the killed child of the previous one may have
    // left files behind.
    fs::remove_all(raiz_);
    const std::string original = c.tipo == Tipo::arquivo_outro_nome ? "Moderno.ZIP" : "Moderno.zip";
    if (c.tipo == Tipo::importacao) {
      gravar(pacotes() / "Moderno.zip", ANTIGO_14);  // the import's name is taken
    } else if (c.tipo == Tipo::pasta) {
      pasta("Moderno", gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16));
    } else {
      gravar(pacotes() / original, novo);
    }
    const std::string rotulo =
        std::to_string(static_cast<int>(c.tipo)) + "/" + std::to_string(static_cast<int>(c.etapa));
    auto [saida, estado, mib] = testes::no_filho([&] {
      // _Exit ends the child without running destructors, so temporaries stay on disk as they
      // would after a real kill. The lambda never returns then, and that is why an empty saida
      // means the step was reached.
      texturas::AoChegar matar = [&](Etapa e) {
        if (e == c.etapa) std::_Exit(0);
      };
      auto r = c.tipo == Tipo::importacao
                   ? texturas::importar_textura(raiz_, novo, "Moderno.zip", {}, matar)
                   : texturas::converter_textura(raiz_, c.tipo == Tipo::pasta ? "Moderno" : original, {}, matar);
      return r ? std::string("terminou") : r.error();
    });
    EXPECT_EQ(saida, "") << rotulo << ": the child did not stop where it was told";
    // Every listed pack opens. The original is listed until its converted pack is; from then
    // on originais holds it (originais itself is never listed).
    bool original_listado = false, convertido_listado = false, original_guardado = false;
    // precisa_converter tells the two apart: a listed pack that still needs converting is the
    // original, any other is the result. In the import case Moderno.zip is the old-format pack
    // placed beforehand, so it is skipped.
    for (auto& p : texturas::listar_texturas(raiz_).pacotes) {
      if (p.arquivo == "Moderno.zip" && c.tipo == Tipo::importacao) continue;  // the earlier pack
      EXPECT_EQ(p.problema, "") << rotulo << ": " << p.arquivo;
      (p.precisa_converter ? original_listado : convertido_listado) = true;
    }
    // An empty file under a visible name would be a pack name taken before its content arrived.
    for (auto& e : fs::directory_iterator(pacotes())) {
      if (!e.path().filename().string().starts_with('.') && e.is_regular_file()) {
        EXPECT_GT(fs::file_size(e.path()), 0u) << rotulo << ": " << e.path().filename();
      }
    }
    // A stored folder is recognised by being a directory, a stored file by having exactly the
    // original bytes.
    if (fs::exists(originais()))
      for (auto& e : fs::directory_iterator(originais()))
        original_guardado |= e.is_directory() || ler(e.path()) == novo;
    if (c.tipo != Tipo::importacao) {
      // At every step the player must have either the original still listed, or the result listed
      // and the original stored.
      EXPECT_TRUE(original_listado || (convertido_listado && original_guardado)) << rotulo;
    }
    texturas::limpar_temporarios(raiz_);
    EXPECT_EQ(escondidos(), std::vector<std::string>{}) << rotulo;
  }
}

TEST_F(Importacao, ApagarLevaOsTemporariosDoPacote) {
  ASSERT_TRUE(texturas::importar_textura(raiz_, pacote_novo(), "A.zip"));
  // This one matches the pack's name and the ".parcial" ending, so it must go. The next two each
  // miss one half of the pattern: another pack's name, and another ending.
  gravar(pacotes() / ".A.zip.123-4.parcial", "meio");
  gravar(pacotes() / ".B.zip.123-5.parcial", "de outro");
  gravar(pacotes() / ".A.zip.parcial.txt", "não é um temporário");
  // One that a running import holds stays.
  texturas::TemporarioDePacote em_uso(pacotes(), "A.zip");
  // em_uso lives until the end of the test, so its file still counts as held when the pack is
  // deleted.
  gravar(em_uso.caminho(), "sendo gravado");
  ASSERT_TRUE(texturas::apagar_textura(raiz_, "A.zip", false));
  std::vector<std::string> ficam = {".A.zip.parcial.txt", ".B.zip.123-5.parcial", em_uso.caminho().filename()};
  // The name em_uso chose isn't known beforehand, so the expected list is sorted to match the
  // order escondidos returns.
  std::ranges::sort(ficam);
  EXPECT_EQ(escondidos(), ficam);
}

// Two conversions at a time; the others wait their turn and then finish.
TEST_F(Importacao, DuasDeCadaVez) {
  const std::string bytes = pacote_novo();
  std::mutex m;
  std::condition_variable cv;
  int dentro = 0, maximo = 0;
  bool soltar = false;
  // Called by each import when its turn comes, and blocks there so that the turn stays occupied.
  // Waiting on cv releases m, which lets the next import in to be counted; once soltar is set,
  // later arrivals pass straight through.
  texturas::AoChegar segurar = [&](texturas::Etapa e) {
    if (e != texturas::Etapa::vez) return;
    std::unique_lock l(m);
    maximo = std::max(maximo, ++dentro);
    cv.notify_all();
    cv.wait(l, [&] { return soltar; });
    --dentro;
  };
  std::vector<std::thread> fios;
  std::atomic<int> prontos{0};
  // All five ask for the same name, so their success also shows that simultaneous imports each
  // find a free one.
  for (int i = 0; i < 5; ++i)
    fios.emplace_back([&] { prontos += texturas::importar_textura(raiz_, bytes, "P.zip", {}, segurar).has_value(); });
  {
    // The waiting ones do not wake this thread: look again now and then, up to a bound.
    std::unique_lock l(m);
    // With five imports, three waiting means that two hold a turn.
    auto pronto = [&] { return dentro == texturas::MAX_CONVERSOES_JUNTAS && texturas::conversoes_esperando() == 3; };
    // The bound turns a stuck queue into a failed expectation instead of a test that hangs.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pronto() && std::chrono::steady_clock::now() < limite) cv.wait_for(l, std::chrono::milliseconds(10));
    EXPECT_TRUE(pronto()) << dentro << " dentro, " << texturas::conversoes_esperando() << " esperando";
    // Must be reached even when the expectation above fails, hence EXPECT and not ASSERT:
    // otherwise the held threads would never wake and join would block forever.
    soltar = true;
    cv.notify_all();
  }
  for (auto& f : fios) f.join();
  // Read without the mutex because every thread has been joined by now.
  EXPECT_EQ(maximo, texturas::MAX_CONVERSOES_JUNTAS);
  EXPECT_EQ(prontos, 5);
}

}  // namespace
