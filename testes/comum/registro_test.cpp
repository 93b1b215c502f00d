#include "comum/registro.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
