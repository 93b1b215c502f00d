/*
 * Runs the check early on the blocking pool and passes its answer or exception to the first ask
 * through a future, with a mutex guarding the state.
 */
#include "app/preparo_antecipado.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "comum/execucao.hpp"

namespace app {

void PreparoAntecipado::antecipar() {
  auto promessa = std::make_shared<std::promise<Resposta>>();
  {
    std::lock_guard l(m_);
    if (estado_ != Estado::livre) return;
    estado_ = Estado::antecipado;
    antecipado_ = promessa->get_future().share();
  }
  comum::executar_bloqueante([preparo = preparo_, promessa] {
    try {
      promessa->set_value(preparo());
    } catch (...) {
      promessa->set_exception(std::current_exception());
    }
  });
}

Resposta PreparoAntecipado::pedir() {
  std::shared_future<Resposta> antecipado;
  {
    std::lock_guard l(m_);
    // Emptied as it is taken, so later asks run anew; the wait happens outside the lock.
    if (estado_ == Estado::antecipado) antecipado = std::exchange(antecipado_, {});
    estado_ = Estado::pedido;
  }
  if (antecipado.valid()) return antecipado.get();
  return preparo_();
}

}  // namespace app
