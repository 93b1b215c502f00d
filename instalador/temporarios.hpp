#pragma once
// Start-up: what an interrupted installation left behind: downloads in progress (the target's
// name + ".parcial"), natives being extracted (+ ".novo"), servers.dat.quorvel and the two lists' temporaries. Only in the
// installer's own folders, and only while no installation runs.
#include "sistema/raiz.hpp"

namespace instalador {

void limpar_temporarios(const sistema::Raiz& raiz);

}  // namespace instalador
