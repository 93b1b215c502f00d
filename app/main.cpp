// The launcher's entry point: become the running launcher or hand over to the one that runs,
// then give the main thread to the shell's loop.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "api/sessao.hpp"
#include "app/aplicacao_casca.hpp"
#include "app/comandos.hpp"
#include "app/contexto.hpp"
#include "app/despachante.hpp"
#include "app/instancia.hpp"
#include "app/janela_bandeja.hpp"
#include "app/preparo_antecipado.hpp"
#include "app/servidor_local.hpp"
#include "app/temporarios.hpp"
#include "casca/casca.hpp"
#include "comum/inicio.hpp"
#include "comum/registro.hpp"
#include "comum/threads.hpp"
#include "configuracao/configuracao.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "sistema/pasta_raiz.hpp"

namespace {

// Everything the shell's callbacks reach; lives until the process ends.
struct Launcher {
  std::unique_ptr<casca::Casca> casca;
  std::unique_ptr<app::AplicacaoCasca> aplicacao;
  app::ContextoDeComandos comandos;
};

casca::Contexto contexto_em_thread_propria() {
  std::optional<casca::Contexto> ctx;
  auto t = comum::iniciar_thread([&ctx] { ctx = app::gerar_contexto(); }, comum::PILHA_CONFIGURACAO);
  if (!t || pthread_join(*t, nullptr) != 0 || !ctx) std::_Exit(1);
  return std::move(*ctx);
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();  // before any thread reads the environment
  const auto& cfg = configuracao::atual();
  // Two launchers never install into or write one data root; the port alone does not tell who
  // owns it (another account's launcher or any other program may hold it).
  const auto raiz = sistema::pasta_raiz();
  const auto inicio = app::iniciar_instancia(raiz, cfg.porta_local);
  if (inicio.papel == app::Inicio::Papel::entregue) return 0;
  if (inicio.papel == app::Inicio::Papel::outro_dono) {
    comum::registrar("inicio", "outro launcher do Quorvel já usa " + raiz.string() + "; este início termina");
    return 0;
  }
  const int escuta = inicio.escuta;
  const int porta_ocupada = inicio.porta_ocupada ? cfg.porta_local : 0;

  // Only the launcher that owns the data root knows no other one is writing.
  app::limpar_temporarios(sistema::raiz_atual());

  static Launcher l;
  casca::Montagem m;
  m.tratador = [](casca::Invocacao&& inv, casca::ResolvedorPtr r) {
    return app::despachar_comando(std::move(inv), std::move(r), l.comandos);
  };
  m.maximo_do_corpo = [](const casca::Invocacao& inv) { return app::maximo_do_corpo(inv); };
  m.configurar = [escuta, porta_ocupada](casca::Casca& c) {
    auto fontes = std::make_shared<app::FontesDoServidorLocal>();
    fontes->versao = configuracao::atual().versao;
    fontes->origens_site = {configuracao::atual().origem_site, configuracao::atual().origem_site_www};
    fontes->nick_da_sessao = &api::nick_da_sessao;
    fontes->pedir_bilhete = [] { return api::pedir_bilhete(configuracao::atual()); };
    fontes->jogo_rodando = [] { return jogo::jogo_rodando.load(); };
    fontes->segredo_de_lancamento = [] { return jogo::segredo_de_lancamento().ler(); };
    fontes->mostrar_janela_na_thread_principal = [&c] { app::mostrar_janela_principal(c); };
    return app::configurar_app(
        c, escuta, [fontes](int s) { app::aceitar_conexoes(s, fontes); }, porta_ocupada);
  };
  m.evento_janela = &app::tratar_evento_janela;
  m.menu_bandeja = &app::tratar_menu_bandeja;
  m.clique_bandeja = &app::tratar_clique_bandeja;

  casca::Contexto ctx = contexto_em_thread_propria();
#if defined(QUORVEL_TESTES)
  // How WebKitWebDriver starts the launcher it drives.
  for (int i = 1; i < argc; ++i) ctx.automacao = ctx.automacao || std::string_view(argv[i]) == "--automation";
#else
  (void)argc, (void)argv;
#endif

  auto criada = casca::Casca::criar(std::move(m), std::move(ctx));
  if (!criada) {
    comum::registrar("inicio", "erro ao iniciar o launcher do Quorvel: " + criada.error());
    std::_Exit(1);
  }
  l.casca = std::move(*criada);
  l.aplicacao = std::make_unique<app::AplicacaoCasca>(*l.casca);
  l.comandos.janela = [](const std::string& rotulo) { return l.casca->janela(rotulo); };
  l.comandos.aplicacao = l.aplicacao.get();
  l.comandos.encerrar_launcher = [] { app::encerrar_launcher(*l.casca); };
  l.comandos.limpar_antes_de_sair = [] { l.casca->limpar_antes_de_sair(); };
  l.comandos.preparo_do_cliente =
      std::make_shared<app::PreparoAntecipado>([] { return app::comandos::preparar_cliente_agora(l.comandos); });

  int codigo = l.casca->executar();
  std::fflush(nullptr);
  std::_Exit(codigo);
}
