#pragma once
// One client install per data root at a time. Two installs on one root rewrite the same
// temporaries (nativos.json.novo, bibliotecas.txt.novo, the partial downloads) and fail each
// other; an ask made while one runs (the early check of the splash and the page's own ask
// after the web view reloaded it, or a repair) waits for that install and takes its result.
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "instalador/tipos.hpp"

namespace instalador {

class UmaPorRaiz {
 public:
  using Instalar = std::function<ResultadoInstalacao()>;
  // `ao_juntar`, when given, is told each time an ask joins an install already running.
  explicit UmaPorRaiz(std::function<void()> ao_juntar = {}) : ao_juntar_(std::move(ao_juntar)) {}

  // Runs `instalar` on the calling thread, unless an install on the same root (the same folder,
  // however it is spelt) is running: then waits for it and gives its result, or its exception.
  // An ask after it ended runs anew. No lock is held while an install runs.
  ResultadoInstalacao executar(const std::filesystem::path& raiz, const Instalar& instalar);

 private:
  std::function<void()> ao_juntar_;
  std::mutex m_;
  std::map<std::filesystem::path, std::shared_future<ResultadoInstalacao>> rodando_;
};

// The process's own, which preparar_cliente_sincrono goes through.
UmaPorRaiz& instalacoes_do_processo();

}  // namespace instalador
