/*
 * Picks the data root from the environment, else from the executable's folder, else relative to
 * the working directory, and wraps it in a Raiz for callers that need its layout.
 */
#include "sistema/pasta_raiz.hpp"

#include <cstdlib>

#include "comum/arquivos.hpp"

namespace sistema {

namespace fs = std::filesystem;

namespace {
// Counterpart of the per-user application-data folder.
const char* pasta_de_dados_do_usuario(std::string& guarda) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return x;
  if (const char* h = std::getenv("HOME"); h && *h) {
    // The text is built in the caller's string, so the returned pointer stays valid after this
    // function ends.
    guarda = std::string(h) + "/.local/share";
    return guarda.c_str();
  }
  return nullptr;
}
}  // namespace

fs::path pasta_raiz() {
  std::string guarda;
  if (const char* dados = pasta_de_dados_do_usuario(guarda)) return fs::path(dados) / ".quorvel";
  if (auto exe = comum::caminho_do_executavel(); exe && exe->has_parent_path()) return exe->parent_path() / "cliente";
  return fs::path("cliente");
}

Raiz raiz_atual() { return Raiz(pasta_raiz()); }

fs::path pasta_agente() { return raiz_atual().pasta_agente(); }

}  // namespace sistema
