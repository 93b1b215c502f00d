#include "api/cliente.hpp"
#include "api/sessao.hpp"
#include "app/comandos.hpp"
#include "app/janela_bandeja.hpp"
#include "comum/json.hpp"
#include "comum/limite.hpp"
#include "configuracao/configuracao.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/lancamento.hpp"
#include "jogo/preferencias.hpp"
#include "sistema/pasta_raiz.hpp"

namespace app::comandos {

Resposta jogo_aberto(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(comum::json(jogo::jogo_rodando.load()));
}

std::mutex& trava_dos_arquivos_do_jogo() {
  static std::mutex m;
  return m;
}

void fila_de_gravacoes(std::move_only_function<void()> corpo) {
  static auto* f = new comum::FilaLimitada(1);  // pool threads may still use it at exit
  f->executar(std::move(corpo));
}

Resposta iniciar_jogo(const Argumentos& a, ContextoDeComandos& ctx) {
  if (!ctx.aplicacao) return Resposta::erro("erro interno no comando iniciar_jogo");
  const jogo::FontesDoLancamento fontes{
      .nick = api::nick_da_sessao,
      .bilhete = [] { return api::pedir_bilhete(configuracao::atual()); },
      .mensagem_de_erro = api::mensagem_de_erro,
      .servidor_local_ligado = [] { return servidor_local_ligado.load(); },
      .endereco_servidor = configuracao::atual().endereco_jogo(),
      // A profile or settings saved meanwhile (in the saves' queue) is neither lost nor half merged.
      .trava_dos_arquivos = &trava_dos_arquivos_do_jogo(),
  };
  return Resposta::valor(
      jogo::para_json(jogo::iniciar_jogo(sistema::raiz_atual(), a.u32("memoriaMb"), fontes, *ctx.aplicacao)));
}

Resposta ler_preferencias(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(jogo::para_json(jogo::ler_arquivo_preferencias(sistema::raiz_atual())));
}

Resposta salvar_preferencias(const Argumentos& a, ContextoDeComandos&) {
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  return valor_ou_erro(jogo::aplicar_mudanca_preferencias(sistema::raiz_atual(), a.valor("mudanca")));
}

Resposta ler_config_jogo(const Argumentos&, ContextoDeComandos&) {
  // The read may restore config.properties and the preferences' copy, as the launch does.
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  return Resposta::valor(jogo::para_json(jogo::ler_config_jogo(sistema::raiz_atual())));
}

Resposta salvar_config_jogo(const Argumentos& a, ContextoDeComandos&) {
  // The settings refuse a member given twice, which the table's own parse lets through
  // (the last one would win).
  auto estrito = comum::ler_json_estrito(a.invocacao().corpo);
  if (!estrito) return Resposta::erro(erro_de_argumento("salvar_config_jogo", "config") + ": " + estrito.error());
  auto c = jogo::config_jogo_de_json((*estrito)["config"]);
  if (!c) return Resposta::erro(std::move(c.error()));
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  return valor_ou_erro(jogo::salvar_config_jogo(sistema::raiz_atual(), *c, configuracao::atual().endereco_jogo()));
}

}  // namespace app::comandos
