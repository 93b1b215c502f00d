#pragma once
// The splash's client check, started before the page asks for it.
#include <functional>
#include <future>
#include <mutex>

#include "app/despachante.hpp"

namespace app {

// Once the start-up update check has found no release, the page goes on to the splash and
// asks for preparar_cliente; that run can start then, while the page still waits out its
// update stage, so its answer is ready when the splash asks. `antecipar` starts it on the
// blocking pool, once, and only before the first ask; the first ask takes its answer, waiting
// for it while it runs; every other ask runs anew on the caller's thread, where an install
// still running on the same data root (this early one, or another ask's) is joined, not
// doubled (instalador::UmaPorRaiz).
class PreparoAntecipado {
 public:
  using Preparo = std::function<Resposta()>;
  explicit PreparoAntecipado(Preparo preparo) : preparo_(std::move(preparo)) {}

  void antecipar();
  // An exception of the run it answers with reaches the caller, as a direct run's would.
  Resposta pedir();

 private:
  enum class Estado { livre, antecipado, pedido };
  Preparo preparo_;
  std::mutex m_;
  Estado estado_ = Estado::livre;
  std::shared_future<Resposta> antecipado_;
};

}  // namespace app
