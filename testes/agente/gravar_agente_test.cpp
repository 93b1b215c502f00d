/*
 * Checks that the agent archive carried by the program matches the built jar, and that
 * gravar_agente puts it in the data root only when what is there differs. The write tests work on
 * real files in a temporary folder and look at the returned flag, the bytes on disk and the
 * absence of a leftover ".novo" file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "agente/agente.hpp"
#include "comum/arquivos.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder; raiz_ lies two levels below it and is not created, so a test can
// start without a root.
class GravarAgente : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::path(::testing::TempDir()) / "gravar_agente_XXXXXX").string();
    // mkdtemp replaces the X's in place, so modelo holds the real path only after this call.
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    tmp_ = modelo;
    raiz_ = tmp_ / "dados" / ".quorvel";
  }
  void TearDown() override { fs::remove_all(tmp_); }

  fs::path jar() const { return raiz_ / "korrin-cliente.jar"; }
  fs::path novo() const { return raiz_ / "korrin-cliente.jar.novo"; }

  fs::path tmp_, raiz_;
};

TEST(BytesDoAgente, SaoOArquivoConstruido) {
  auto construido = comum::ler_arquivo(fs::path(QUORVEL_BINARIO) / "agente" / "korrin-cliente.jar");
  ASSERT_TRUE(construido) << construido.error();
  EXPECT_EQ(agente::bytes_do_agente(), *construido);
  // Rules out two equal but empty files: a jar with entries begins with this zip header.
  EXPECT_TRUE(agente::bytes_do_agente().starts_with("PK\x03\x04"));
}

TEST_F(GravarAgente, CriaARaizEGravaQuandoFalta) {
  auto r = agente::gravar_agente(raiz_);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(*r);
  EXPECT_EQ(comum::ler_arquivo(jar()).value_or(""), agente::bytes_do_agente());
  EXPECT_FALSE(fs::exists(novo()));
}

TEST_F(GravarAgente, SubstituiODiferenteENaoTocaOIgual) {
  const std::string bytes(agente::bytes_do_agente());
  struct Caso {
    const char* nome;
    std::string conteudo;
    bool escreve;
  };
  // The flipped bit keeps the length, so a comparison by size alone would miss it.
  const Caso casos[] = {
      {"diferente", "outro arquivo", true},
      {"truncado", bytes.substr(0, bytes.size() - 1), true},
      {"um byte trocado",
       std::string(bytes).replace(bytes.size() / 2, 1, 1, static_cast<char>(bytes[bytes.size() / 2] ^ 1)), true},
      {"vazio", "", true},
      {"igual", bytes, false},
  };
  fs::create_directories(raiz_);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(comum::gravar_arquivo(jar(), c.conteudo));
    struct stat antes {};
    ASSERT_EQ(::stat(jar().c_str(), &antes), 0);
    auto r = agente::gravar_agente(raiz_);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, c.escreve);
    EXPECT_EQ(comum::ler_arquivo(jar()).value_or(""), bytes);
    EXPECT_FALSE(fs::exists(novo()));
    struct stat depois {};
    // A file renamed into place brings another inode, whereas rewriting the old one would keep it
    // and fail the cases that expect a write.
    ASSERT_EQ(::stat(jar().c_str(), &depois), 0);
    // Unchanged means the very same file: a running game may hold it open.
    EXPECT_EQ(antes.st_ino == depois.st_ino, !c.escreve);
  }
}

TEST_F(GravarAgente, ErrosSaoDevolvidos) {
  // The archive's place taken by a folder: unreadable, so replaced, and the rename fails.
  fs::create_directories(jar() / "dentro");
  auto r = agente::gravar_agente(raiz_);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("korrin-cliente.jar"), std::string::npos) << r.error();
  EXPECT_TRUE(fs::is_directory(jar()));

  // The data root cannot be created: a file stands where a parent folder should be.
  ASSERT_TRUE(comum::gravar_arquivo(tmp_ / "arquivo", "x"));
  // The parent is a regular file, so no folder can be made under it, whatever the user's
  // permissions.
  auto r2 = agente::gravar_agente(tmp_ / "arquivo" / ".quorvel");
  ASSERT_FALSE(r2);
  EXPECT_FALSE(r2.error().empty());
}

}  // namespace
