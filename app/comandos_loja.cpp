/*
 * Carries the shop, friends and support commands to loja with the current configuration. JSON
 * answers go out as values, failures included, while photos go out as raw bytes. The handlers
 * without arguments build the stand-by answers in those same two shapes, so the page reads a
 * failure the way it reads a reply.
 */
#include "api/sessao.hpp"
#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "loja/loja.hpp"

namespace app::comandos {

Resposta catalogo_loja(const Argumentos&, ContextoDeComandos&) {
  auto c = loja::buscar_catalogo(configuracao::atual());
  // A failed fetch is still a value: the error is turned into loja's own error JSON, not a command
  // error.
  return Resposta::valor(c ? loja::para_json(*c) : loja::resposta_de_erro(c.error()));
}

Resposta amigos(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(
      loja::proxy_amigos(configuracao::atual(), a.texto("metodo"), a.texto("caminho"), a.valor("corpo")));
}

Resposta foto_amigo(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::dados(loja::foto_da_api(configuracao::atual(), a.texto("url"), loja::MAX_FOTO_AMIGO));
}

Resposta foto_suporte(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::dados(loja::foto_da_api(configuracao::atual(), a.texto("url"), loja::MAX_FOTO_SUPORTE));
}

Resposta sem_foto() { return Resposta::dados(std::string()); }

Resposta suporte(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(
      loja::proxy_suporte(configuracao::atual(), a.texto("metodo"), a.texto("caminho"), a.valor("corpo")));
}

Resposta suporte_anexo(const Argumentos& a, ContextoDeComandos&) {
  // The attachment is sent with the session's token as read at this moment.
  return Resposta::valor(
      loja::enviar_anexo(configuracao::atual(), api::sessao().token.ler(), a.bytes("bytes"), a.texto("tipo")));
}

Resposta falha_de_loja() { return Resposta::valor(loja::resposta_de_erro(api::erro::erro_interno)); }

Resposta corpo_grande_demais() { return Resposta::valor(loja::resposta_de_erro(api::erro::corpo_grande_demais)); }

}  // namespace app::comandos
