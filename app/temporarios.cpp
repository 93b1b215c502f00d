/*
 * Sweeps module by module under the same data root, then beside the running executable. The agente
 * step takes the root's folder path instead of the Raiz, and the self-update step is skipped when
 * the executable's path is unavailable.
 */
#include "app/temporarios.hpp"

#include "agente/agente.hpp"
#include "casca/atualizador.hpp"
#include "comum/arquivos.hpp"
#include "instalador/temporarios.hpp"
#include "jogo/temporarios.hpp"
#include "texturas/biblioteca.hpp"
#include "visual/skins.hpp"

namespace app {

void limpar_temporarios(const sistema::Raiz& raiz) {
  agente::limpar_temporarios(raiz.pasta());
  instalador::limpar_temporarios(raiz);
  jogo::limpar_temporarios(raiz);
  texturas::limpar_temporarios(raiz);
  visual::limpar_temporarios(raiz);
  // A self-update killed during its download or before its rename.
  if (auto exe = comum::caminho_do_executavel()) casca::atualizador::limpar_instalacao_interrompida(*exe);
}

}  // namespace app
