/*
 * Runs the window commands on the window that sent them, answering null on success or the error's
 * text. Handlers hand a small function to na_janela, which finds that window first. redimensionar
 * also looks its stage up in a fixed table before aplicar_etapa changes limits, size and position
 * in that order. Quitting and asking for the busy port need no window.
 */
#include <cmath>
#include <string_view>

#include "app/comandos.hpp"
#include "app/janela_bandeja.hpp"
#include "comum/json.hpp"

namespace app::comandos {

namespace {

using casca::Resultado;

struct TamanhoDeEtapa {
  std::string_view etapa;
  double largura;
  double altura;
};
constexpr TamanhoDeEtapa TAMANHOS_DE_ETAPA[] = {
    {"atualizacao", 300, 340},
    {"splash", 460, 300},
    {"entrar", 1140, 740},
    {"app", 1140, 740},
};
// Limits of the app stage alone; its 1140 by 740 lies between them.
constexpr casca::Tamanho MINIMO_APP{1000, 680};
constexpr casca::Tamanho MAXIMO_APP{1680, 1020};

Resposta nulo_ou_erro(const Resultado<void>& r) { return r ? Resposta::nulo() : Resposta::erro(r.error()); }

// Runs `fn` on the calling window; a call from anything but a window is refused.
template <class F>
Resposta na_janela(const Argumentos& a, ContextoDeComandos& ctx, F&& fn) {
  // An unset lookup and an unknown window end in the same refusal.
  casca::Janela* j = ctx.janela ? ctx.janela(a.invocacao().janela) : nullptr;
  if (!j) return Resposta::erro("o comando " + a.invocacao().comando + " não veio de uma janela");
  return nulo_ou_erro(fn(*j));
}

Resultado<void> aplicar_etapa(casca::Janela& j, const TamanhoDeEtapa& t) {
  const bool app = t.etapa == "app";
  // Scale and size are read before anything changes, so a failure here leaves the window
  // untouched.
  auto escala = j.fator_de_escala();
  if (!escala) return std::unexpected(escala.error());
  auto interno = j.tamanho_interno_fisico();
  if (!interno) return std::unexpected(interno.error());
  // Old limits go first: after the app stage, the 1000 by 680 minimum would stand in the way of a
  // 460 by 300 splash.
  if (auto r = j.definir_tamanho_minimo(std::nullopt); !r) return r;
  if (auto r = j.definir_tamanho_maximo(std::nullopt); !r) return r;
  if (auto r = j.definir_redimensionavel(app); !r) return r;
  // Within 2 logical pixels on both axes the window stays where and as it is.
  const bool ja_tem =
      std::abs(interno->first / *escala - t.largura) < 2.0 && std::abs(interno->second / *escala - t.altura) < 2.0;
  // At scale 1.5 a splash of 690 by 450 physical pixels gives 690 / 1.5 - 460 = 0 and 450 / 1.5 -
  // 300 = 0, so it is not resized.
  if (!ja_tem) {
    if (auto r = j.definir_tamanho({t.largura, t.altura}); !r) return r;
  }
  if (app) {
    if (auto r = j.definir_tamanho_minimo(MINIMO_APP); !r) return r;
    if (auto r = j.definir_tamanho_maximo(MAXIMO_APP); !r) return r;
  }
  // Going from entrar to app keeps the size, so a window the player has moved is not pulled back
  // to the centre.
  if (!ja_tem) return j.centralizar();
  return {};
}

}  // namespace

Resposta minimizar(const Argumentos& a, ContextoDeComandos& ctx) {
  return na_janela(a, ctx, [](casca::Janela& j) { return j.minimizar(); });
}

Resposta alternar_maximizada(const Argumentos& a, ContextoDeComandos& ctx) {
  return na_janela(a, ctx, [](casca::Janela& j) -> Resultado<void> {
    auto maximizada = j.maximizada();
    if (!maximizada) return std::unexpected(maximizada.error());
    return *maximizada ? j.desmaximizar() : j.maximizar();
  });
}

Resposta esconder_janela(const Argumentos& a, ContextoDeComandos& ctx) {
  return na_janela(a, ctx, [](casca::Janela& j) { return j.esconder(); });
}

Resposta redimensionar(const Argumentos& a, ContextoDeComandos& ctx) {
  const std::string& etapa = a.texto("etapa");
  // The name must match exactly; an unknown one is refused before any window is looked up.
  for (const TamanhoDeEtapa& t : TAMANHOS_DE_ETAPA)
    if (t.etapa == etapa) return na_janela(a, ctx, [&](casca::Janela& j) { return aplicar_etapa(j, t); });
  return Resposta::erro("etapa desconhecida: " + etapa);
}

Resposta sair(const Argumentos&, ContextoDeComandos& ctx) {
  if (ctx.encerrar_launcher) ctx.encerrar_launcher();
  return Resposta::nulo();
}

// The port another program held at start, for the page to tell the player; null when the
// launcher holds it.
Resposta porta_local_ocupada(const Argumentos&, ContextoDeComandos&) {
  const int porta = app::porta_local_ocupada.load();
  return porta > 0 ? Resposta::valor(comum::json(porta)) : Resposta::nulo();
}

}  // namespace app::comandos
