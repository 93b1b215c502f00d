#include "comum/registro.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "comum/arquivos.hpp"

namespace {

// What the calls in `corpo` write to standard error, read back from a file it was sent to.
template <class F>
std::string capturar(F corpo) {
  const auto arquivo = std::filesystem::temp_directory_path() / ("q-registro-" + std::to_string(::getpid()));
  std::fflush(stderr);
  const int antigo = ::dup(STDERR_FILENO);
  std::FILE* f = std::fopen(arquivo.c_str(), "w");
  ::dup2(::fileno(f), STDERR_FILENO);
  corpo();
  ::dup2(antigo, STDERR_FILENO);
  ::close(antigo);
  std::fclose(f);
  std::ifstream in(arquivo);
  std::stringstream s;
  s << in.rdbuf();
  std::filesystem::remove(arquivo);
  return s.str();
}

TEST(Registro, UmaLinhaPorEventoComAArea) {
  struct Caso {
    const char* area;
    std::string mensagem;
    const char* linha;
  } casos[] = {
      {"atualizacao", "sem resposta do site: tempo esgotado", "[atualizacao] sem resposta do site: tempo esgotado\n"},
      // A message with its own line breaks (a server's text, a path) still makes one line.
      {"casca", "linha 1\nlinha 2\r\n", "[casca] linha 1 linha 2  \n"},
      {"jogo", "", "[jogo] \n"},
  };
  for (const auto& c : casos) {
    const auto escrito = capturar([&] { comum::registrar(c.area, c.mensagem); });
    EXPECT_EQ(escrito, c.linha) << c.area;
  }
}

// The player reads a file refusal in Portuguese; the system's own text is only in the diagnostic line.
TEST(RecusaDeArquivo, PalavrasDoJogadorETextoDoSistemaSoNoRegistro) {
  struct Caso {
    int erro;
    const char* palavras;
  } casos[] = {
      {ENOSPC, "sem espaço no disco"},
      {EDQUOT, "cota de disco esgotada"},
      {EACCES, "sem permissão"},
      {EPERM, "sem permissão"},
      {EROFS, "disco somente para leitura"},
      {ENOENT, "arquivo ou pasta não encontrado"},
      {ENOTDIR, "uma parte do caminho não é uma pasta"},
      {EISDIR, "é uma pasta"},
      {EIO, "erro de leitura ou gravação no disco"},
      {9999, "erro do sistema (código 9999)"},
  };
  for (const auto& c : casos) {
    std::string recusa;
    const auto linha =
        capturar([&] { recusa = comum::recusa_de_arquivo("não foi possível gravar", "/d/p.json", c.erro); });
    EXPECT_EQ(recusa, std::string("não foi possível gravar /d/p.json: ") + c.palavras) << c.erro;
    // A missing file, which many reads probe for, writes no line.
    const std::string esperada =
        c.erro == ENOENT ? ""
                         : std::string("[arquivos] não foi possível gravar /d/p.json: ") + std::strerror(c.erro) + "\n";
    EXPECT_EQ(linha, esperada) << c.erro;
  }

  // The file helpers refuse in those words.
  const auto pasta = std::filesystem::temp_directory_path() / ("q-recusa-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  ASSERT_TRUE(comum::gravar_arquivo(pasta / "arquivo", "x"));
  std::string lida, gravada, criada;
  const auto linhas = capturar([&] {
    lida = comum::ler_arquivo(pasta / "ausente").error();
    gravada = comum::substituir_arquivo(pasta / "arquivo" / "p.json", pasta / "arquivo" / "p.json.tmp", "y").error();
    criada = comum::criar_pastas(pasta / "arquivo" / "sub").error();
  });
  std::filesystem::remove_all(pasta);
  EXPECT_EQ(lida, "não foi possível ler " + (pasta / "ausente").string() + ": arquivo ou pasta não encontrado");
  EXPECT_EQ(gravada, "não foi possível gravar " + (pasta / "arquivo" / "p.json").string() +
                         ": uma parte do caminho não é uma pasta");
  EXPECT_TRUE(criada.ends_with(": uma parte do caminho não é uma pasta")) << criada;
  EXPECT_EQ(linhas.find(std::strerror(ENOENT)), std::string::npos) << linhas;
  EXPECT_NE(linhas.find(std::strerror(ENOTDIR)), std::string::npos) << linhas;
}

}  // namespace
