/*
 * Checks for a published release and installs it, each time through an updater built by
 * montar_atualizador from the current settings. The check describes the release to the page; the
 * install looks it up again, downloads it while emitting progress, and hands over to it. A
 * start-up check that ends without a release also sets off the early client preparation.
 */
#include "app/atualizacao.hpp"

#include <chrono>
#include <string>
#include <string_view>

#include "app/preparo_antecipado.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"

namespace app {

namespace {

using casca::atualizador::Atualizador;
using casca::atualizador::Lancamento;

// One line on standard error, so a player's log tells a failed release from a quiet one.
void anotar(std::string_view o_que, const std::string& erro) {
  comum::registrar("atualizacao", std::string(o_que) + erro);
}

// The start waits a few seconds for the manifest, then goes on as if no site answered; a
// check the player asked for (and the install's own) may wait longer.
constexpr casca::atualizador::PrazosDaVerificacao PRAZOS_DO_INICIO{std::chrono::seconds(5), std::chrono::seconds(8)};
constexpr casca::atualizador::PrazosDaVerificacao PRAZOS_PEDIDOS{std::chrono::seconds(15), std::chrono::seconds(30)};

void anotar_sem_resposta(const std::string& erro) { anotar("sem resposta do site: ", erro); }

Resposta falha_da_instalacao(const std::string& erro) {
  anotar("a instalação falhou: ", erro);
  return Resposta::erro(erro);
}

}  // namespace

casca::ConfigAtualizador config_do_atualizador(const configuracao::Configuracao& c) {
  casca::ConfigAtualizador a;
  a.endpoints.assign(c.endpoints_atualizacao.begin(), c.endpoints_atualizacao.end());
  a.chave_publica = c.chave_atualizacao;
  a.modo_instalacao = "passive";
  return a;
}

// With 1.2.0 running, a published 1.1.9 gives true, and so does 1.2.0 with other build metadata;
// only an identical version gives false.
bool comparar_versoes(const casca::atualizador::Versao& atual, const casca::atualizador::Versao& publicada) {
  return !(atual.maior == publicada.maior && atual.menor == publicada.menor && atual.correcao == publicada.correcao &&
           atual.pre == publicada.pre && atual.build == publicada.build);
}

void limpar_antes_de_sair(ContextoDeComandos& ctx) {
  // Writes out buffered output first, as it could be lost if the process then ends without a
  // normal exit.
  std::fflush(nullptr);
  if (ctx.limpar_antes_de_sair) ctx.limpar_antes_de_sair();
}

// The exit hook captures `ctx` by reference, so the context must outlive the updater returned
// here.
casca::Resultado<Atualizador> montar_atualizador(ContextoDeComandos& ctx, bool pedido) {
  const auto& cfg = configuracao::atual();
  casca::atualizador::Ajustes a;
  a.config = config_do_atualizador(cfg);
  a.versao_atual = cfg.versao;
  a.produto = "quorvel";
  a.http = comum::http::opcoes_da_configuracao(cfg);
  a.http.agente = "Quorvel-Launcher/" + cfg.versao;
  a.prazos = pedido ? PRAZOS_PEDIDOS : PRAZOS_DO_INICIO;
  a.comparador = &comparar_versoes;
  // Without the shell's clean-up (a test bench) the plug-in refuses to build.
  if (ctx.limpar_antes_de_sair) a.antes_de_sair = [&ctx] { limpar_antes_de_sair(ctx); };
  a.fim = ctx.fim_da_atualizacao;
  return Atualizador::montar(std::move(a));
}

Resposta verificar_atualizacao(bool manual, ContextoDeComandos& ctx) {
  // Without a release to install, the start goes on to the splash and its client check.
  auto sem_lancamento = [&](Resposta resposta) {
    // Reached only when the check ends without a release, so the client preparation does not start
    // beside an offered update. A manual check never starts it.
    if (!manual && ctx.preparo_do_cliente) ctx.preparo_do_cliente->antecipar();
    return resposta;
  };
  auto atualizador = montar_atualizador(ctx, manual);
  // A failed build rejects even at the start, unlike a site that does not answer, which the start
  // passes over in silence.
  if (!atualizador) return sem_lancamento(Resposta::erro(atualizador.error()));
  auto r = atualizador->verificar();
  if (!r) {
    anotar_sem_resposta(r.error());
    // The detailed error goes only to the log; a manual check gets a fixed code instead.
    return sem_lancamento(manual ? Resposta::erro("sem_resposta") : Resposta::nulo());
  }
  // The result has two levels: the outer one failed above, and an empty inner one means the check
  // worked but found no release to offer.
  if (!*r) return sem_lancamento(Resposta::nulo());
  const Lancamento& l = **r;
  comum::json_ordenado info;
  info["versao"] = l.versao;
  info["atual"] = atualizador->ajustes().versao_atual;
  // A default-built JSON value is null, so `notas` is present even when the release has no notes.
  info["notas"] = l.notas ? comum::json_ordenado(*l.notas) : comum::json_ordenado();
  return Resposta::valor(info);
}

Resposta instalar_atualizacao(ContextoDeComandos& ctx) {
  auto atualizador = montar_atualizador(ctx, true);
  if (!atualizador) return falha_da_instalacao(atualizador.error());
  // The release may have changed since the page was told of it, so what gets installed is what
  // this second check finds. If it finds none, the answer is "sem_atualizacao".
  auto r = atualizador->verificar();
  if (!r) {
    anotar_sem_resposta(r.error());
    return Resposta::erro(r.error());
  }
  if (!*r) return falha_da_instalacao("sem_atualizacao");
  std::uint64_t baixado = 0;
  auto progresso = [&](std::size_t pedaco, std::optional<std::uint64_t> total) {
    // The callback receives piece sizes, but the page gets the running sum: pieces of 1000 and 500
    // bytes are emitted as 1000, then 1500. `total` is null while the size is unknown.
    baixado += pedaco;
    // Without an application there is nobody to tell, and the download goes on silently.
    if (!ctx.aplicacao) return;
    comum::json_ordenado p;
    p["baixado"] = baixado;
    p["total"] = total ? comum::json_ordenado(*total) : comum::json_ordenado();
    ctx.aplicacao->emitir("atualizacao-progresso", comum::escrever_json(p));
  };
  auto instalado = atualizador->instalar(**r, progresso);
  if (!instalado) return falha_da_instalacao(instalado.error());
  return Resposta::nulo();
}

}  // namespace app
