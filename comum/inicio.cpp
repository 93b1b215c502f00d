/*
 * Start-up is a single call into the zip module, made for its effect on the process.
 */
#include "comum/inicio.hpp"

#include "comum/zip.hpp"

namespace comum {

void iniciar_processo() { zip::fixar_fuso_horario(); }

}  // namespace comum
