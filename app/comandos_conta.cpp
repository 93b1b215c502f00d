/*
 * Turns account commands into calls to api and the results into JSON. The network calls take the
 * current configuration, and no handler here touches the context. A failed login travels as an
 * ordinary value, so the page never gets a command error from these handlers.
 */
#include "api/dispositivo.hpp"
#include "api/jogador.hpp"
#include "api/sessao.hpp"
#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"

namespace app::comandos {

Resposta entrar(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(
      api::para_json(api::entrar_com_senha(configuracao::atual(), a.texto("email"), a.texto("senha"))));
}

Resposta entrar_codigo(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(api::para_json(api::entrar_com_codigo(configuracao::atual(), a.texto("codigo"))));
}

Resposta esquecer_desafio(const Argumentos&, ContextoDeComandos&) {
  api::esquecer_desafio();
  return Resposta::nulo();
}

Resposta sessao_ativa(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(comum::json(api::sessao_ativa()));
}

Resposta eu(const Argumentos&, ContextoDeComandos&) {
  // An empty result becomes null, which is also what falha_de_eu answers.
  auto j = api::buscar_eu(configuracao::atual());
  return j ? Resposta::valor(api::para_json(*j)) : Resposta::nulo();
}

Resposta impressao_dispositivo(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::para_json(api::obter_impressao()));
}

// Goes through the same para_json as a real login, so an internal error reaches the page in a
// known shape.
Resposta falha_de_login() { return Resposta::valor(api::para_json(api::falha_de_login(api::erro::erro_interno))); }
Resposta falha_de_eu() { return Resposta::nulo(); }

}  // namespace app::comandos
