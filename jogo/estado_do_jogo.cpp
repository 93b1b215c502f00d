/*
 * Holds the one running flag and launch secret that launches share.
 */
#include "jogo/estado_do_jogo.hpp"

namespace jogo {

std::atomic<bool> jogo_rodando{false};

comum::TextoProtegido& segredo_de_lancamento() {
  // Built on the first call, once even if threads race.
  static comum::TextoProtegido s;
  return s;
}

}  // namespace jogo
