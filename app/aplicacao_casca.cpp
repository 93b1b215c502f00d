/*
 * Passes the application calls of the subsystems on to the shell, which must outlive this object
 * because only a reference is kept.
 */
#include "app/aplicacao_casca.hpp"

#include "app/janela_bandeja.hpp"

namespace app {

bool AplicacaoCasca::emitir(const std::string& evento, const std::string& payload_json) {
  return casca_.emitir(evento, payload_json);
}
// The app:: prefix is needed: the bare name would find this member, which takes no argument, and
// not the free function.
void AplicacaoCasca::mostrar_janela_principal() { app::mostrar_janela_principal(casca_); }
void AplicacaoCasca::definir_dica_bandeja(const std::string& texto) { app::definir_dica_bandeja(casca_, texto); }
bool AplicacaoCasca::executar_na_principal(std::function<void()> fn) {
  return casca_.executar_na_principal(std::move(fn));
}
void AplicacaoCasca::executar_na_principal_e_esperar(std::function<void()> fn) {
  casca_.executar_na_principal_e_esperar(std::move(fn));
}

}  // namespace app
