#pragma once
// Bodies of the install commands; the dispatcher reads the arguments and answers with these.
#include <cstdint>
#include <string>
#include <string_view>

#include "instalador/tipos.hpp"

namespace sistema {
class Aplicacao;
}

namespace instalador {

// {ok, erro, baixados, total, java_proprio} as JSON text.
std::string resposta_de_instalacao(const ResultadoInstalacao& r);

// preparar_cliente: blocking, run on the blocking pool; never fails.
std::string preparar_cliente(sistema::Aplicacao& app);
// The answer when the blocking task itself failed.
std::string resposta_de_falha_da_tarefa(std::string_view texto);

// conferir_cliente: the fixed progress answer for jaFeitos.
std::string conferir_cliente(std::uint32_t ja_feitos);

}  // namespace instalador
