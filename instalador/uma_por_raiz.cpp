/*
 * Joins simultaneous installs through a map from folder to shared future: the first ask runs and
 * publishes its outcome, and the others wait on it.
 */
#include "instalador/uma_por_raiz.hpp"

#include <exception>
#include <system_error>
#include <utility>

namespace instalador {

namespace fs = std::filesystem;

namespace {

// When the path can't be resolved on disk, the key falls back to tidying its text.
fs::path chave_de(const fs::path& raiz) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(fs::absolute(raiz, ec), ec);
  return ec ? raiz.lexically_normal() : c;
}

}  // namespace

ResultadoInstalacao UmaPorRaiz::executar(const fs::path& raiz, const Instalar& instalar) {
  const fs::path chave = chave_de(raiz);
  std::promise<ResultadoInstalacao> promessa;
  {
    std::unique_lock l(m_);
    if (auto i = rodando_.find(chave); i != rodando_.end()) {
      // Copied before unlocking, since the running install may erase the map entry at once.
      auto rodando = i->second;
      l.unlock();
      if (ao_juntar_) ao_juntar_();
      return rodando.get();
    }
    // Inserted under the same lock as the look-up, so two asks can't both find the root free.
    rodando_.emplace(chave, promessa.get_future().share());
  }
  // Ended before the answer goes out, so an ask that comes after it runs anew.
  const auto terminar = [&] {
    std::lock_guard l(m_);
    rodando_.erase(chave);
  };
  try {
    ResultadoInstalacao r = instalar();
    terminar();
    promessa.set_value(r);
    return r;
  } catch (...) {
    terminar();
    promessa.set_exception(std::current_exception());
    throw;
  }
}

UmaPorRaiz& instalacoes_do_processo() {
  static UmaPorRaiz instalacoes;
  return instalacoes;
}

}  // namespace instalador
