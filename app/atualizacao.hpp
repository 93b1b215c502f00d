#pragma once
// The launcher's self-update: its two commands over the shell's updater plug-in. Nothing is
// kept between calls; each command builds its own updater and checks again.
#include "app/despachante.hpp"
#include "casca/atualizador.hpp"
#include "configuracao/configuracao.hpp"

namespace app {

// The plug-in's settings from the build's: manifest endpoints in order, release-signing key,
// and the Windows install mode.
casca::ConfigAtualizador config_do_atualizador(const configuracao::Configuracao& c);

// An update unless major, minor, patch, pre-release and build metadata are all equal: the
// published release always wins, also a lower one.
bool comparar_versoes(const casca::atualizador::Versao& atual, const casca::atualizador::Versao& publicada);

// Asks the shell to run its own clean-up before the process ends.
void limpar_antes_de_sair(ContextoDeComandos& ctx);

// The plug-in's updater from the settings, with comparar_versoes and limpar_antes_de_sair.
// `pedido`: the player is waiting for this check (the manual one, the install), so its manifest
// may take longer than the start's.
casca::Resultado<casca::atualizador::Atualizador> montar_atualizador(ContextoDeComandos& ctx, bool pedido);

// {versao, atual, notas}, or null when nothing is published or, unless `manual`, when no
// endpoint answers (then "sem_resposta" rejects).
Resposta verificar_atualizacao(bool manual, ContextoDeComandos& ctx);
// Answers only when it fails: the process ends with the new version taking over. Emits
// atualizacao-progresso {baixado, total} for every piece downloaded.
Resposta instalar_atualizacao(ContextoDeComandos& ctx);

}  // namespace app
