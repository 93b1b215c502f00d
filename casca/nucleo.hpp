#pragma once
// The shell's rules that need no window: capability checks, the link opener's pattern, the
// injected script and the policy header that carries its digests.
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casca/contexto.hpp"
#include "casca/ponte.hpp"
#include "comum/json.hpp"

namespace casca {

// True when "grupo:comando" is in the capability list.
bool comando_permitido(const std::vector<std::string>& capacidade, std::string_view grupo, std::string_view comando);

// True when the whole URL matches the opener's pattern (ECMAScript syntax) and is valid UTF-8
// without control characters (C0, DEL, C1) or line and paragraph separators. A pattern that does
// not compile allows nothing.
bool url_permitida(std::string_view padrao, std::string_view url);

// Where the injected bridge sends its requests and how events reach it. The shell answers on
// its IPC scheme and delivers events by calling into the bridge; the page test bench answers
// over loopback HTTP on the page's own origin and sends events as a server-sent stream.
struct Transporte {
  std::string ipc;      // requests go to <ipc>/<command>
  std::string eventos;  // address of the event stream; empty when the shell delivers events
};

inline Transporte transporte_da_casca() { return {std::string(ORIGEM_IPC), {}}; }

// The shell's scripts, injected before the page's own, in order. The key, the version, the site
// origin and the transport are written into the first one.
std::vector<std::string> scripts_da_casca(std::string_view chave, std::string_view versao, std::string_view site,
                                          const Transporte& transporte = transporte_da_casca());

// One of the shell's own commands, "casca/<grupo>/<comando>", with its arguments object.
struct ComandoDaCasca {
  std::string grupo;
  std::string comando;
  comum::json args;
};

// The command named by `inv` when the capability list allows it and its body is a JSON object
// (or empty); otherwise the rejection text.
std::expected<ComandoDaCasca, std::string> ler_comando_da_casca(const std::vector<std::string>& capacidade,
                                                                const Invocacao& inv);

// A request body read through `ler` (into the buffer, up to its size; 0 at the end, negative
// on an error, which ends the body), stopping at the first byte past `maximo`: nothing then.
using LeituraDoCorpo = std::function<std::ptrdiff_t(char* destino, std::size_t tamanho)>;
std::optional<std::string> ler_corpo_ate(const LeituraDoCorpo& ler, std::size_t maximo);

// 'sha256-<Base64>' of each script, quotes included.
std::vector<std::string> digestos_de_scripts(const std::vector<std::string>& scripts);

// The policy with the digests appended to its script-src directive (one is added when absent).
std::string csp_com_digestos(std::string_view csp, const std::vector<std::string>& digestos);

// The page with the content of its policy meta element (http-equiv Content-Security-Policy)
// replaced by `csp`, so the page's own policy names the origins the shell serves it with. A page
// without that element is returned as it is.
std::string pagina_com_politica(std::string html, std::string_view csp);

// 32 random bytes as lower-case hex.
std::string nova_chave_de_invocacao();

}  // namespace casca
