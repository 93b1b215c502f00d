#include "jogo/estado_do_jogo.hpp"

namespace jogo {

std::atomic<bool> jogo_rodando{false};

SegredoDeLancamento& segredo_de_lancamento() {
  static SegredoDeLancamento s;
  return s;
}

}  // namespace jogo
