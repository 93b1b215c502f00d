#pragma once
// The shell's configuration for the launcher, built from the fixed settings.
#include <string>
#include <vector>

#include "casca/contexto.hpp"
#include "configuracao/configuracao.hpp"

namespace app {

casca::Contexto gerar_contexto();
casca::Contexto gerar_contexto(const configuracao::Configuracao& c);

// The link opener's pattern: https on the site host (with or without "www.") or the API host,
// then optionally "/" and characters other than white space, quotes, "<", ">" and backslash.
std::string padrao_de_abertura(const std::string& host_site, const std::string& host_api);

// The shell commands the page may call from the main window.
const std::vector<std::string>& capacidade_principal();

// The security policy of the page, in directive order.
std::string politica_de_seguranca(const std::string& origem_api);

// The launcher's own window and tray icon, drawn in code.
casca::Icone icone_padrao();

}  // namespace app
