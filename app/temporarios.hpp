#pragma once
// Start-up clean-up of what a killed launcher left: each module removes its own temporary
// names from its own folders, and the self-update its own beside the executable. Only for the
// running launcher, before any command runs.
#include "sistema/raiz.hpp"

namespace app {

void limpar_temporarios(const sistema::Raiz& raiz);

}  // namespace app
