#pragma once
// Start-up: the temporaries an interrupted write of this module's files left behind
// (preferencias.json.tmp, config.properties.novo). Only while nothing of it runs.
#include "sistema/raiz.hpp"

namespace jogo {

void limpar_temporarios(const sistema::Raiz& raiz);

}  // namespace jogo
