#include "jogo/temporarios.hpp"

#include "comum/arquivos.hpp"

namespace jogo {

void limpar_temporarios(const sistema::Raiz& raiz) {
  comum::apagar_temporario(raiz.preferencias_temporario());
  comum::apagar_temporario(raiz.config_properties_temporario());
}

}  // namespace jogo
