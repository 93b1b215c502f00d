#include "api/comandos.hpp"

#include "api/dispositivo.hpp"
#include "api/jogador.hpp"
#include "api/sessao.hpp"

namespace api {

comum::json_ordenado comando_entrar(const std::string& email, const std::string& senha) {
  return serializar_resultado(entrar_com_senha(email, senha));
}

comum::json_ordenado comando_entrar_codigo(const std::string& codigo) {
  return serializar_resultado(entrar_com_codigo(codigo));
}

comum::json_ordenado comando_esquecer_desafio() {
  esquecer_desafio();
  return nullptr;
}

comum::json_ordenado comando_sessao_ativa() { return sessao_ativa(); }

comum::json_ordenado comando_eu() {
  auto j = buscar_eu();
  return j ? serializar_jogador(*j) : comum::json_ordenado(nullptr);
}

comum::json_ordenado comando_impressao_dispositivo() { return serializar_impressao(obter_impressao()); }

comum::json_ordenado resposta_de_login_sem_resultado() { return serializar_resultado(falha_de_login("erro_interno")); }

}  // namespace api
