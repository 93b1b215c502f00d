#pragma once
// The account commands as plain functions from their parsed arguments to the JSON reply.
// The dispatcher reads and type-checks the arguments; `entrar`, `entrar_codigo` and `eu` block
// (they belong on the blocking pool), the others are quick.
#include <string>

#include "comum/json.hpp"

namespace api {

comum::json_ordenado comando_entrar(const std::string& email, const std::string& senha);  // ResultadoLogin
comum::json_ordenado comando_entrar_codigo(const std::string& codigo);                   // ResultadoLogin
comum::json_ordenado comando_esquecer_desafio();                                         // null
comum::json_ordenado comando_sessao_ativa();                                             // boolean
comum::json_ordenado comando_eu();                                                       // Jogador or null
comum::json_ordenado comando_impressao_dispositivo();                                    // the fingerprint

// Reply of a sign-in command whose background task failed.
comum::json_ordenado resposta_de_login_sem_resultado();
// Reply of `eu` whose background task failed.
inline comum::json_ordenado resposta_de_eu_sem_resultado() { return nullptr; }

}  // namespace api
