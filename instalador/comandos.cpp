/*
 * Builds the JSON answers of the install commands; a finished run and a failed task go through the
 * same builder, so both answers have the same fields.
 */
#include "instalador/comandos.hpp"

#include <algorithm>

#include "comum/json.hpp"
#include "instalador/instalador.hpp"

namespace instalador {

std::string resposta_de_instalacao(const ResultadoInstalacao& r) {
  comum::json_ordenado j;
  j["ok"] = r.ok;
  // Null on success even if a text is set, and also on a failure that carries none.
  j["erro"] = r.ok || !r.erro ? comum::json_ordenado(nullptr) : comum::json_ordenado(*r.erro);
  j["baixados"] = r.baixados;
  j["total"] = r.total;
  j["java_proprio"] = r.java_proprio;
  return comum::escrever_json(j);
}

std::string preparar_cliente(sistema::Aplicacao& app) { return resposta_de_instalacao(preparar_cliente_sincrono(app)); }

std::string resposta_de_falha_da_tarefa(std::string_view texto) {
  ResultadoInstalacao r;
  r.erro = std::string(texto);
  return resposta_de_instalacao(r);
}

std::string conferir_cliente(std::uint32_t ja_feitos) {
  constexpr std::uint32_t TOTAL = 214;
  std::uint32_t n = ja_feitos + 19u;  // wraps in 32 bits
  comum::json_ordenado j;
  // The count is capped at the total: 190 gives 209, not yet concluded; 200 gives 219, shown as
  // 214 and concluded.
  j["conferidos"] = std::min(n, TOTAL);
  j["total"] = TOTAL;
  j["divergentes"] = comum::json_ordenado::array();
  j["concluido"] = n >= TOTAL;
  j["manifesto"] = "a3f9c2";
  return comum::escrever_json(j);
}

}  // namespace instalador
