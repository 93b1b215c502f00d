/*
 * Fetches the server's state, its news and a ping, and answers each as JSON. The failure handlers
 * send default or empty values through the same conversion, so the page gets the usual shape and
 * no error.
 */
#include "api/servidor.hpp"
#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"

namespace app::comandos {

Resposta estado_servidor(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::para_json(api::buscar_estado_servidor(configuracao::atual())));
}

Resposta novidades(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::para_json(api::buscar_novidades(configuracao::atual())));
}

Resposta medir_servidor(const Argumentos&, ContextoDeComandos&) {
  const auto& c = configuracao::atual();
  // The ping goes to the game's host and port, not to the web API.
  return Resposta::valor(api::para_json(api::pingar_servidor(c.host_jogo, c.porta_jogo)));
}

Resposta falha_de_estado_servidor() { return Resposta::valor(api::para_json(api::EstadoServidor{})); }
Resposta falha_de_novidades() { return Resposta::valor(api::para_json(std::vector<api::Novidade>{})); }
Resposta falha_de_medir_servidor() { return Resposta::valor(api::para_json(api::MedicaoServidor{})); }

}  // namespace app::comandos
