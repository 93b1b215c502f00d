#include "sistema/pasta_raiz.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "comum/arquivos.hpp"

namespace {

// Sets or clears one variable for the life of the object.
class Variavel {
 public:
  Variavel(const char* nome, const char* valor) : nome_(nome) {
    if (const char* v = std::getenv(nome)) antes_ = v;
    if (valor) ::setenv(nome, valor, 1);
    else ::unsetenv(nome);
  }
  ~Variavel() {
    if (antes_) ::setenv(nome_, antes_->c_str(), 1);
    else ::unsetenv(nome_);
  }

 private:
  const char* nome_;
  std::optional<std::string> antes_;
};

TEST(PastaRaiz, TresRegras) {
  auto exe = *comum::caminho_do_executavel();
  {
    Variavel x("XDG_DATA_HOME", "/tmp/dados"), h("HOME", "/home/z");
    EXPECT_EQ(sistema::pasta_raiz(), "/tmp/dados/.quorvel");
    EXPECT_EQ(sistema::pasta_agente(), "/tmp/dados/.quorvel/quorvel");
  }
  {
    Variavel x("XDG_DATA_HOME", nullptr), h("HOME", "/home/z");
    EXPECT_EQ(sistema::pasta_raiz(), "/home/z/.local/share/.quorvel");
  }
  {
    // A relative XDG_DATA_HOME is invalid and is ignored.
    Variavel x("XDG_DATA_HOME", "rel"), h("HOME", "/home/z");
    EXPECT_EQ(sistema::pasta_raiz(), "/home/z/.local/share/.quorvel");
  }
  {
    // No per-user data folder at all: beside the executable, not the working directory.
    Variavel x("XDG_DATA_HOME", nullptr), h("HOME", nullptr);
    EXPECT_EQ(sistema::pasta_raiz(), exe.parent_path() / "cliente");
  }
}

}  // namespace
