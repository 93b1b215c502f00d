#pragma once
// What the subsystems need of the application, over the web-view shell.
#include "casca/casca.hpp"
#include "sistema/aplicacao.hpp"

namespace app {

class AplicacaoCasca final : public sistema::Aplicacao {
 public:
  explicit AplicacaoCasca(casca::Casca& c) : casca_(c) {}
  bool emitir(const std::string& evento, const std::string& payload_json) override;
  void mostrar_janela_principal() override;
  void definir_dica_bandeja(const std::string& texto) override;
  bool executar_na_principal(std::function<void()> fn) override;
  void executar_na_principal_e_esperar(std::function<void()> fn) override;
  casca::Casca& casca() { return casca_; }

 private:
  casca::Casca& casca_;
};

}  // namespace app
