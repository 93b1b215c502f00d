#pragma once
// What the subsystems need of the running application. The app module implements it over
// the web-view shell; tests implement it with fakes. Every member may be called from any
// thread unless it says otherwise.
#include <functional>
#include <string>

namespace sistema {

class Aplicacao {
 public:
  virtual ~Aplicacao() = default;
  // Delivers a native event with its JSON payload to every page listener.
  virtual bool emitir(const std::string& evento, const std::string& payload_json) = 0;
  // Unminimise, show and focus the main window; failures ignored.
  virtual void mostrar_janela_principal() = 0;
  // Tooltip of the tray icon; nothing when there is no icon.
  virtual void definir_dica_bandeja(const std::string& texto) = 0;
  // Runs fn on the main thread later (fire and forget). False when it cannot be posted.
  virtual bool executar_na_principal(std::function<void()> fn) = 0;
  // Runs fn on the main thread and waits for it (runs it at once on the main thread).
  virtual void executar_na_principal_e_esperar(std::function<void()> fn) = 0;
};

}  // namespace sistema
