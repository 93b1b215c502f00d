/*
 * Passes the page's update commands on to the updater in app, which gets the context and builds
 * both answers itself.
 */
#include "app/atualizacao.hpp"
#include "app/comandos.hpp"

namespace app::comandos {

Resposta verificar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx) {
  return app::verificar_atualizacao(a.booleano("manual"), ctx);
}

Resposta instalar_atualizacao(const Argumentos&, ContextoDeComandos& ctx) { return app::instalar_atualizacao(ctx); }

}  // namespace app::comandos
