#include "app/comandos.hpp"
#include "app/preparo_antecipado.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "instalador/instalador.hpp"
#include "sistema/pasta_raiz.hpp"

namespace app::comandos {

Resposta preparar_cliente_agora(ContextoDeComandos& ctx) {
  if (!ctx.aplicacao) return falha_de_preparar_cliente();
  return Resposta::valor(instalador::para_json(
      instalador::preparar_cliente_sincrono(sistema::raiz_atual(), configuracao::atual(), *ctx.aplicacao)));
}

Resposta preparar_cliente(const Argumentos&, ContextoDeComandos& ctx) {
  if (ctx.preparo_do_cliente) return ctx.preparo_do_cliente->pedir();
  return preparar_cliente_agora(ctx);
}

Resposta falha_de_preparar_cliente() {
  instalador::ResultadoInstalacao r;
  r.erro = "erro interno na instalação";
  return Resposta::valor(instalador::para_json(r));
}

// A fixed progress answer, for a page that runs without the shell's events and so cannot hear
// the install's progress; the launcher's own page always has them and never calls it.
Resposta conferir_cliente(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(instalador::para_json(instalador::conferir_cliente(a.u32("jaFeitos"))));
}

}  // namespace app::comandos
