#pragma once
// The contract between the web-view shell, the page and the command handler.
// Nothing here knows Quorvel; app/ supplies the handler and the configuration.
//
// Page side (injected before the page's scripts as window.__CASCA__):
//   __CASCA__.invocar(comando, args, {cabecalhos, corpo}) -> Promise
//       POST to the IPC scheme with the command name in the path, the JSON text of `args`
//       (or the raw `corpo` bytes) as body, and the per-run key in the header x-casca-chave.
//       Resolves with the JSON value, or an ArrayBuffer for application/octet-stream
//       replies; rejects with the handler's text.
//   __CASCA__.ouvir(evento, fn) -> Promise<() => void>   fn receives {event, payload}
//   __CASCA__.versao() -> Promise<string>
//   __CASCA__.abrir(url) -> Promise                        the link opener: resolves once the
//                                                          desktop opened the address, rejects
//                                                          with why it did not
//   __CASCA__.site                                         the origin the page's links lead to
//   __CASCA__.janela(comando, args) -> Promise             the shell's own window commands,
//                                                          checked against the capability list
//   Attribute data-casca-arrastar on an element: pressing there starts a window move.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casca {

template <class T>
using Resultado = std::expected<T, std::string>;

struct Invocacao {
  std::string comando;
  std::string janela;                                           // label of the calling window
  std::string corpo;                                            // JSON text of the arguments, or the raw body
  std::vector<std::pair<std::string, std::string>> cabecalhos;  // names in lower case
  // The body held more than the command's maximum; it was not read, and `corpo` is empty.
  bool corpo_excedido = false;

  std::optional<std::string> cabecalho(std::string_view nome) const {
    for (auto& [k, v] : cabecalhos)
      if (k == nome) return v;
    return std::nullopt;
  }
};

// Answers one invocation exactly once; later answers are ignored. Safe from any thread:
// the shell hands the answer to the main thread.
class Resolvedor {
 public:
  virtual ~Resolvedor() = default;
  virtual void json(std::string texto) = 0;      // a JSON value, as text
  virtual void bytes(std::string dados) = 0;     // raw bytes (application/octet-stream)
  virtual void rejeitar(std::string texto) = 0;  // a rejection text shown by the page
};
using ResolvedorPtr = std::shared_ptr<Resolvedor>;

// The launcher's invoke handler: true when the name is known (it then answers through the
// resolver, now or later); false makes the shell reject with its not-found error. The call is
// handed over, so a body that goes on to another thread is moved there, not copied.
using TratadorDeInvocacao = std::function<bool(Invocacao&&, ResolvedorPtr)>;
// The most bytes the body of a call may hold, asked with its name and headers before the body
// is read; a longer body is not read past that (`corpo_excedido`).
using MaximoDoCorpo = std::function<std::size_t(const Invocacao&)>;

struct Tamanho {
  double largura = 0;
  double altura = 0;
};

// One window, in the operations the launcher's commands and handlers use. Sizes are logical
// pixels unless a name says physical. Called on the main thread.
class Janela {
 public:
  virtual ~Janela() = default;
  virtual Resultado<double> fator_de_escala() = 0;
  virtual Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() = 0;
  virtual Resultado<void> definir_tamanho_minimo(std::optional<Tamanho> t) = 0;
  virtual Resultado<void> definir_tamanho_maximo(std::optional<Tamanho> t) = 0;
  virtual Resultado<void> definir_redimensionavel(bool sim) = 0;
  virtual Resultado<void> definir_tamanho(Tamanho t) = 0;
  virtual Resultado<void> centralizar() = 0;
  virtual Resultado<void> minimizar() = 0;
  virtual Resultado<void> desminimizar() = 0;
  virtual Resultado<bool> maximizada() = 0;
  virtual Resultado<void> maximizar() = 0;
  virtual Resultado<void> desmaximizar() = 0;
  virtual Resultado<bool> visivel() = 0;
  virtual Resultado<void> mostrar() = 0;
  virtual Resultado<void> esconder() = 0;
  virtual Resultado<void> focar() = 0;
};

}  // namespace casca
