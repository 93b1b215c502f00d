#pragma once
// The web-view shell: GTK 3 main loop, one WebKitGTK web view per window, the asset and command
// bridge schemes, events to the page, the tray and the link opener. Generic: everything it
// knows of the launcher comes through Contexto and Montagem.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "casca/contexto.hpp"
#include "casca/ponte.hpp"

namespace casca {

class Casca;

struct EventoDeJanela {
  enum class Tipo { pedido_de_fechar, foco_ganho, foco_perdido } tipo;
  bool impedir = false;  // a close-request handler sets it to keep the window
};

// Events of the tray icon that reach the application. Linux tray hosts keep the primary click
// for the menu; the middle click ("secondary activation") is the one the application gets.
enum class EventoDeBandeja { clique_secundario };

struct ItemDeMenu {
  std::string id;
  std::string texto;
};

struct Montagem {
  TratadorDeInvocacao tratador;
  MaximoDoCorpo maximo_do_corpo;  // empty: bodies have no maximum
  // Runs once at the loop's first ready event, after the configured windows exist; an error
  // ends the process.
  std::function<Resultado<void>(Casca&)> configurar;
  std::function<void(Casca&, const std::string& rotulo, EventoDeJanela&)> evento_janela;
  std::function<void(Casca&, const std::string& id_item)> menu_bandeja;
  std::function<void(Casca&, EventoDeBandeja)> clique_bandeja;
};

class Casca {
 public:
  virtual ~Casca() = default;

  // Opens the display and prepares the web context. Call on the thread that will run the loop.
  static Resultado<std::unique_ptr<Casca>> criar(Montagem montagem, Contexto contexto);

  // Runs the loop on this thread until sair(); gives the exit code.
  virtual int executar() = 0;
  // Asks the loop to end with this code; from any thread. False when the loop is gone.
  virtual bool sair(int codigo) = 0;

  virtual const Contexto& contexto() const = 0;

  // Main thread only. nullptr when no window has that label.
  virtual Janela* janela(const std::string& rotulo) = 0;

  // Delivers {event, payload} to the page listeners of every window; from any thread.
  // False when the payload is not JSON or the loop is gone.
  virtual bool emitir(const std::string& evento, const std::string& payload_json) = 0;

  // Tray icons by id; main thread only.
  virtual Resultado<void> criar_bandeja(const std::string& id, const std::string& dica,
                                        const std::vector<ItemDeMenu>& itens) = 0;
  virtual bool definir_dica_bandeja(const std::string& id, const std::string& dica) = 0;
  virtual bool remover_bandeja(const std::string& id) = 0;
  virtual bool tem_bandeja(const std::string& id) const = 0;

  // The shell's clean-up before the process ends without unwinding (an update taking over):
  // tray icons removed, windows hidden. From any thread; waits for the main thread.
  virtual void limpar_antes_de_sair() {}

  // Main-thread posting.
  virtual bool executar_na_principal(std::function<void()> fn) = 0;
  virtual void executar_na_principal_e_esperar(std::function<void()> fn) = 0;
  virtual bool na_principal() const = 0;
};

}  // namespace casca
