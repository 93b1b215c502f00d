/*
 * Serves the option profiles and the screenshots, with every path taken from the current root
 * folder. Arguments that hold profiles are parsed into jogo types first, and a wrong shape ends
 * the command with the argument error. Results then go back as JSON, raw image bytes or an error
 * text. Applying a profile is the one command here that takes the game files' lock, shared with
 * the launch and the settings.
 */
#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/perfis.hpp"
#include "jogo/prints.hpp"
#include "sistema/pasta_raiz.hpp"

namespace app::comandos {

namespace {

// A profile of another shape is refused like any mistyped argument, before the command runs.
Resposta erro_de_forma(const Argumentos& a, std::string_view chave) {
  return Resposta::erro(erro_de_argumento(a.invocacao().comando, chave));
}

}  // namespace

Resposta perfil_atual(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(jogo::para_json(jogo::perfil_atual(sistema::raiz_atual())));
}

Resposta ler_perfis(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(jogo::para_json(jogo::ler_perfis(sistema::raiz_atual())));
}

Resposta salvar_perfis(const Argumentos& a, ContextoDeComandos&) {
  auto lista = jogo::perfis_de_json(a.valor("perfis"));
  // Nothing has been written yet at this point, so a malformed list leaves the saved profiles as
  // they were.
  if (!lista) return erro_de_forma(a, "perfis");
  auto salvos = jogo::salvar_perfis(sistema::raiz_atual(), std::move(*lista));
  if (!salvos) return Resposta::erro(std::move(salvos.error()));
  // The answer is the list that salvar_perfis returned, not the one the page sent.
  return Resposta::valor(jogo::para_json(*salvos));
}

Resposta aplicar_perfil(const Argumentos& a, ContextoDeComandos&) {
  // A launch under way decides first whether the game runs.
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  // Read once the lock is held; read earlier, it could be out of date after waiting for a launch
  // to finish.
  const bool rodando = jogo::jogo_rodando.load();
  auto perfil = jogo::perfil_de_json(a.valor("perfil"));
  if (!perfil) return erro_de_forma(a, "perfil");
  auto r = jogo::aplicar_perfil(sistema::raiz_atual(), *perfil, rodando);
  if (!r) return Resposta::erro(std::move(r.error()));
  return Resposta::valor(comum::json(*r));
}

Resposta listar_prints(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(jogo::para_json(jogo::listar_prints(sistema::raiz_atual())));
}

Resposta ler_print(const Argumentos& a, ContextoDeComandos&) {
  auto dados = jogo::ler_print(sistema::raiz_atual(), a.texto("nome"));
  if (!dados) return Resposta::erro(std::move(dados.error()));
  return Resposta::dados(std::move(*dados));
}

Resposta abrir_prints(const Argumentos& a, ContextoDeComandos&) {
  std::optional<std::string> nome;
  // Without a name, jogo gets an empty optional, which differs from an empty string.
  if (a.tem("nome")) nome = a.texto("nome");
  return valor_ou_erro(jogo::abrir_prints(sistema::raiz_atual(), nome));
}

Resposta copiar_print(const Argumentos& a, ContextoDeComandos& ctx) {
  // The hop to the main thread is passed as a function, so jogo::copiar_print chooses what runs
  // there.
  const auto na_principal = [&ctx](const std::function<void()>& f) {
    ctx.aplicacao->executar_na_principal_e_esperar(f);
  };
  return valor_ou_erro(jogo::copiar_print(sistema::raiz_atual(), a.texto("nome"), na_principal));
}

}  // namespace app::comandos
