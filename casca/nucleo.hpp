#pragma once
// The shell's rules that need no window: capability checks, the link opener's pattern, the
// injected script and the policy header that carries its digests.
#include <string>
#include <string_view>
#include <vector>

#include "casca/contexto.hpp"

namespace casca {

// True when "grupo:comando" is in the capability list.
bool comando_permitido(const std::vector<std::string>& capacidade, std::string_view grupo,
                       std::string_view comando);

// True when the whole URL matches the opener's pattern (ECMAScript syntax). A pattern that does
// not compile allows nothing.
bool url_permitida(std::string_view padrao, std::string_view url);

// The shell's scripts, injected before the page's own, in order. The key and the version are
// written into the first one.
std::vector<std::string> scripts_da_casca(std::string_view chave, std::string_view versao);

// 'sha256-<Base64>' of each script, quotes included.
std::vector<std::string> digestos_de_scripts(const std::vector<std::string>& scripts);

// The policy with the digests appended to its script-src directive (one is added when absent).
std::string csp_com_digestos(std::string_view csp, const std::vector<std::string>& digestos);

// 32 random bytes as lower-case hex.
std::string nova_chave_de_invocacao();

}  // namespace casca
