#pragma once
// The page (web/) embedded at build time.
#include "casca/ativos.hpp"

namespace app {
const casca::TabelaDeAtivos& ativos_da_pagina();
}
