/*
 * Takes the named arguments out of a page command, calls the account, game, installer, server or
 * update function behind it, and wraps the outcome as a reply. Subsystems that return JSON values
 * go through Resposta::valor, while those that return finished JSON text have it placed in the
 * reply as it is. The falha_de_ functions take no arguments and build a stand-by reply without
 * running their command.
 */
#include "app/comandos_areas.hpp"

#include "api/cliente.hpp"
#include "api/comandos.hpp"
#include "api/sessao.hpp"
#include "configuracao/configuracao.hpp"
#include "app/janela_bandeja.hpp"
#include "app/atualizacao.hpp"
#include "api/servidor.hpp"
#include "instalador/comandos.hpp"
#include "jogo/comandos_ajustes.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/lancamento.hpp"
#include "sistema/pasta_raiz.hpp"

namespace app::comandos {

namespace {
// The success text is already JSON, so it is moved in untouched; encoding it as a value would turn
// {"a":1} into a quoted string. The error text becomes a rejection.
Resposta texto_ou_erro(std::expected<std::string, std::string> r) {
  if (!r) return Resposta::erro(std::move(r.error()));
  return {Resposta::Tipo::json, std::move(*r)};
}
}  // namespace

Resposta entrar(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(api::comando_entrar(a.texto("email"), a.texto("senha")));
}
Resposta entrar_codigo(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::valor(api::comando_entrar_codigo(a.texto("codigo")));
}
Resposta esquecer_desafio(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::comando_esquecer_desafio());
}
Resposta sessao_ativa(const Argumentos&, ContextoDeComandos&) { return Resposta::valor(api::comando_sessao_ativa()); }
Resposta eu(const Argumentos&, ContextoDeComandos&) { return Resposta::valor(api::comando_eu()); }
Resposta impressao_dispositivo(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::comando_impressao_dispositivo());
}
Resposta falha_de_login() { return Resposta::valor(api::resposta_de_login_sem_resultado()); }
Resposta falha_de_eu() { return Resposta::valor(api::resposta_de_eu_sem_resultado()); }

// A reading of the moment: the game may start or close right after it.
Resposta jogo_aberto(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(comum::json(jogo::jogo_rodando.load()));
}

Resposta iniciar_jogo(const Argumentos& a, ContextoDeComandos& ctx) {
  // Checked before anything else because the launch takes the application by reference, and so
  // that no ticket is requested for a launch that cannot go on.
  if (!ctx.aplicacao) return Resposta::erro("erro interno no comando iniciar_jogo");
  // The launch receives the session and API functions themselves, not their results, so the nick
  // is read and the ticket requested only when it calls them. The local server flag is also read
  // at that moment, whereas the server address is worked out here.
  const jogo::FontesDoLancamento fontes{
      .nick = api::nick_da_sessao,
      .bilhete = api::pedir_bilhete,
      .mensagem_de_erro = api::mensagem_de_erro,
      .servidor_local_ligado = [] { return servidor_local_ligado.load(); },
      .endereco_servidor = configuracao::atual().endereco_jogo(),
  };
  // Whatever the launch returns is answered as a value; the only rejection made here is the one
  // for a missing application.
  return Resposta::valor(
      jogo::resultado_para_json(jogo::iniciar_jogo(sistema::pasta_raiz(), a.u32("memoriaMb"), fontes, *ctx.aplicacao)));
}

// Reading has no error branch and always answers with JSON text, while saving can reject with the
// subsystem's error.
Resposta ler_preferencias(const Argumentos&, ContextoDeComandos&) {
  return {Resposta::Tipo::json, jogo::comandos::ler_preferencias()};
}
// `mudanca` is handed over as a JSON value, not as text, and the subsystem decides whether it is
// acceptable.
Resposta salvar_preferencias(const Argumentos& a, ContextoDeComandos&) {
  return texto_ou_erro(jogo::comandos::salvar_preferencias(a.valor("mudanca")));
}
Resposta ler_config_jogo(const Argumentos&, ContextoDeComandos&) {
  return {Resposta::Tipo::json, jogo::comandos::ler_config_jogo()};
}
Resposta salvar_config_jogo(const Argumentos& a, ContextoDeComandos&) {
  return texto_ou_erro(jogo::comandos::salvar_config_jogo(a.valor("config")));
}


Resposta preparar_cliente(const Argumentos&, ContextoDeComandos& ctx) {
  // A missing application gets the same reply as a failed task, in the JSON form of a normal
  // answer and not as a rejection, so the page has one form to read.
  if (!ctx.aplicacao) return falha_de_preparar_cliente();
  return {Resposta::Tipo::json, instalador::preparar_cliente(*ctx.aplicacao)};
}
Resposta falha_de_preparar_cliente() {
  return {Resposta::Tipo::json, instalador::resposta_de_falha_da_tarefa("erro interno na instalação")};
}
Resposta conferir_cliente(const Argumentos& a, ContextoDeComandos&) {
  return {Resposta::Tipo::json, instalador::conferir_cliente(a.u32("jaFeitos"))};
}


// The three public readings answer with values only, since their functions turn errors into
// neutral records.
Resposta estado_servidor(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::serializar(api::buscar_estado_servidor()));
}
Resposta novidades(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::serializar(api::buscar_novidades()));
}
Resposta medir_servidor(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(api::serializar(api::pingar_servidor()));
}
// A default record has `conhecido` false, so the page keeps the last state it knew; `aberto` false
// alone would look like maintenance.
Resposta falha_de_estado_servidor() { return Resposta::valor(api::serializar(api::EstadoServidor{})); }
// The empty vector is typed so that the list form is written, giving the page no news instead of a
// null.
Resposta falha_de_novidades() { return Resposta::valor(api::serializar(std::vector<api::Novidade>{})); }
// The default measurement says not reached, with ping and player counts at zero.
Resposta falha_de_medir_servidor() { return Resposta::valor(api::serializar(api::MedicaoServidor{})); }

// `manual` decides both how long the check may wait and whether an unanswered check rejects or
// gives null. The app:: prefix names the update module's function, as this namespace has a handler
// of the same name.
Resposta verificar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx) {
  return app::verificar_atualizacao(a.booleano("manual"), ctx);
}
Resposta instalar_atualizacao(const Argumentos&, ContextoDeComandos& ctx) { return app::instalar_atualizacao(ctx); }

}  // namespace app::comandos
