// Import and conversion over a private data root: the x-nome header, the body, the size limit,
// clean and free names, the originals folder, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "gerador.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "texturas/importacao.hpp"

namespace {

namespace fs = std::filesystem;
using gerador::Entradas;

class Importacao : public testes::PastaTemporaria {
 protected:
  fs::path pacotes() const { return raiz_ / "texturepacks"; }
  fs::path originais() const { return pacotes() / "originais"; }
};

// A pack of the newest naming with a few textures and its description.
std::string pacote_novo() {
  auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16);
  e.emplace_back("pack.mcmeta", gerador::mcmeta(34, R"("Novo")"));
  return gerador::zip(e);
}
const std::string ANTIGO_14 = gerador::zip({{"terrain.png", gerador::png(16, 16, {1, 1, 1, 255})}});

TEST(NomeDoCabecalho, Decodificacao) {
  struct Caso {
    std::optional<std::string> valor;
    std::string nome;
  } casos[] = {
      {"Meu%20Pacote%20%28HD%29.zip", "Meu Pacote (HD).zip"},
      {"100%.zip", "100%.zip"},
      {"%C3%A7", "ç"},
      {"%FF", "\xEF\xBF\xBD"},
      {"a%+5b", "a\x05" "b"},  // the '+' of a signed number is taken, as the decoder does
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
  EXPECT_EQ(texturas::bytes_de_lista_json("[80,75,255]"), "PK\xFF");
  for (const char* ruim : {"[]", "[256]", "[1.5]", "{}", "\"PK\"", "[-1]"})
    EXPECT_EQ(texturas::bytes_de_lista_json(ruim).error(), texturas::ARQUIVO_NAO_CHEGOU) << ruim;
}

TEST(SanearNome, SempreUmNomeValido) {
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
  for (int i = 0; i < 100; ++i) acentos += "é";
  auto s = texturas::sanear_nome_pacote(acentos);
  EXPECT_EQ(s.size(), 110u);
  EXPECT_TRUE(texturas::nome_de_pacote_valido(s + " (999).zip"));
}

TEST_F(Importacao, NomeLivreAteONovecentosENoventaENove) {
  fs::create_directories(pacotes());
  EXPECT_EQ(texturas::nome_livre(pacotes(), "X.ZIP"), "X.zip");
  EXPECT_EQ(*texturas::reservar_nome_livre(pacotes(), "X.zip"), "X.zip");
  EXPECT_EQ(*texturas::reservar_nome_livre(pacotes(), "X.Zip"), "X (2).zip");
  for (int i = 3; i <= 999; ++i) gravar(pacotes() / ("X (" + std::to_string(i) + ").zip"), "");
  EXPECT_EQ(texturas::nome_livre(pacotes(), "X.zip"), std::nullopt);
  EXPECT_EQ(texturas::reservar_nome_livre(pacotes(), "X.zip").error(), texturas::SEM_NOME_LIVRE);
  gravar(pacotes() / "X (999).zip", "antes");
  EXPECT_FALSE(texturas::importar_textura(raiz_, pacote_novo(), "X.zip"));
  EXPECT_EQ(ler(pacotes() / "X (999).zip"), "antes") << "nothing is overwritten";
}

TEST_F(Importacao, ImportarDuasVezes) {
  const std::string bytes = pacote_novo();
  auto a = texturas::importar_textura(raiz_, bytes, "Pack.ZIP");
  ASSERT_TRUE(a) << a.error();
  auto b = texturas::importar_textura(raiz_, bytes, "Pack.ZIP");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(a->arquivo, "Pack.zip");
  EXPECT_EQ(b->arquivo, "Pack (2).zip");
  EXPECT_EQ(a->origem, "1.21+");
  EXPECT_EQ(a->porcento, 97u);
  EXPECT_FALSE(a->precisa_converter);
  EXPECT_EQ(a->descricao, "Novo");
  EXPECT_EQ(texturas::ler_texturas_json(raiz_),
            (texturas::Registros{{"Pack.zip", {"1.21+", 97}}, {"Pack (2).zip", {"1.21+", 97}}}));
  std::vector<std::string> restos;
  for (auto& e : fs::directory_iterator(pacotes())) restos.push_back(e.path().filename());
  EXPECT_EQ(restos.size(), 2u) << "no temporary file stays behind";
}

TEST_F(Importacao, LimiteDeTamanho) {
  std::string corpo(texturas::MAX_IMPORTACAO + 1, '\0');
  EXPECT_EQ(texturas::importar_textura(raiz_, corpo, "a.zip").error(), texturas::PACOTE_GRANDE);
  corpo.pop_back();
  // Exactly the limit reaches the converter, which finds no archive in zeros.
  EXPECT_EQ(texturas::importar_textura(raiz_, corpo, "a.zip").error(), "Esse arquivo não é um .zip válido.");
  EXPECT_FALSE(fs::exists(pacotes()));
}

TEST_F(Importacao, ConverterUmaPastaEUmZip) {
  const std::string bytes = pacote_novo();
  auto e = gerador::pacote_moderno(texturas::Nomenclatura::Nova, 16);
  for (auto& [n, d] : e) gravar(pacotes() / "MeuPack" / n, d);
  // A link inside the folder is not followed into the rest of the disk.
  gravar(base_ / "segredo.txt", "segredo");
  fs::create_symlink(base_ / "segredo.txt", pacotes() / "MeuPack" / "pack.txt");
  fs::create_directory_symlink(base_, pacotes() / "MeuPack" / "tudo");

  auto p = texturas::converter_textura(raiz_, "MeuPack");
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->arquivo, "MeuPack.zip");
  EXPECT_TRUE(fs::is_directory(originais() / "MeuPack.zip"));
  EXPECT_TRUE(fs::is_symlink(originais() / "MeuPack.zip" / "pack.txt"));
  auto z = comum::zip::Leitor::abrir_arquivo(pacotes() / "MeuPack.zip");
  ASSERT_TRUE(z);
  for (std::uint64_t i = 0; i < z->quantidade(); ++i) {
    if (z->nome(i) != "pack.txt") continue;
    EXPECT_EQ(*z->ler(i, 1000), "MeuPack\nConvertido de 1.6 a 1.8 pelo Quorvel\n");
  }

  gravar(pacotes() / "X.zip", bytes);
  gravar(originais() / "X.zip", "já estava");
  auto x = texturas::converter_textura(raiz_, "X.zip");
  ASSERT_TRUE(x) << x.error();
  EXPECT_EQ(x->arquivo, "X.zip");
  EXPECT_EQ(ler(originais() / "X (2).zip"), bytes);
  EXPECT_EQ(ler(originais() / "X.zip"), "já estava");

  gravar(pacotes() / "Y.ZIP", bytes);
  auto y = texturas::converter_textura(raiz_, "Y.ZIP");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(y->arquivo, "Y.ZIP.zip");
  EXPECT_EQ(ler(originais() / "Y.zip"), bytes);
  EXPECT_EQ(texturas::ler_texturas_json(raiz_).at("Y.ZIP.zip"), (texturas::Info{"1.21+", 97}));
}

TEST_F(Importacao, FalhaDeixaOOriginalComoEstava) {
  gravar(pacotes() / "Velho.zip", ANTIGO_14);
  auto r = texturas::converter_textura(raiz_, "Velho.zip");
  EXPECT_EQ(r.error(), "Esse pacote é da 1.4 ou anterior (terrain.png). Esse formato não dá para converter.");
  EXPECT_EQ(ler(pacotes() / "Velho.zip"), ANTIGO_14);
  EXPECT_FALSE(fs::exists(originais()));

  // The converted pack cannot be written: the original comes back from originais.
  const std::string bytes = pacote_novo();
  gravar(pacotes() / "Bom.zip", bytes);
  fs::create_directories(pacotes() / ".Bom.zip.parcial");  // the temporary name is taken by a folder
  r = texturas::converter_textura(raiz_, "Bom.zip");
  EXPECT_FALSE(r);
  EXPECT_EQ(ler(pacotes() / "Bom.zip"), bytes);
  EXPECT_FALSE(fs::exists(originais() / "Bom.zip"));

  for (const char* n : {"originais", "../Bom.zip", "a\nb"})
    EXPECT_EQ(texturas::converter_textura(raiz_, n).error(), texturas::NOME_INVALIDO) << n;
  EXPECT_FALSE(texturas::converter_textura(raiz_, "sumiu.zip"));
}

TEST_F(Importacao, PastaGrandeDemais) {
  const fs::path grande = pacotes() / "G" / "textures" / "blocks" / "a.png";
  gravar(grande, "");
  // A sparse file: its size counts, not the disk it takes.
  fs::resize_file(grande, texturas::MAX_IMPORTACAO + 1);
  EXPECT_EQ(texturas::converter_textura(raiz_, "G").error(), texturas::PASTA_GRANDE);
  EXPECT_TRUE(fs::is_directory(pacotes() / "G"));
}

}  // namespace
