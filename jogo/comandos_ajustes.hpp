#pragma once
// Bodies of the settings commands, each run on the main thread by the dispatcher, which
// extracts the named argument and answers with the reply text (compact JSON) or rejects
// with the error text.
#include <expected>
#include <string>

#include "comum/json.hpp"

namespace jogo::comandos {

std::string ler_preferencias();
std::expected<std::string, std::string> salvar_preferencias(const comum::json& mudanca);

std::string ler_config_jogo();
std::expected<std::string, std::string> salvar_config_jogo(const comum::json& config);

}  // namespace jogo::comandos
