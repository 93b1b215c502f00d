#pragma once
// An application without a window, for tests where the main thread is not what they check:
// posted work runs at once on the caller's thread, events are dropped. A test overrides emitir
// to see or hold the events.
#include <functional>
#include <string>

#include "sistema/aplicacao.hpp"

namespace testes {

class AplicacaoNaHora : public sistema::Aplicacao {
 public:
  bool emitir(const std::string&, const std::string&) override { return true; }
  void mostrar_janela_principal() override {}
  void definir_dica_bandeja(const std::string&) override {}
  bool executar_na_principal(std::function<void()> fn) override {
    fn();
    return true;
  }
  void executar_na_principal_e_esperar(std::function<void()> fn) override { fn(); }
};

}  // namespace testes
