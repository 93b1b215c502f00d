#pragma once
// The launcher's one way to the network's REST API, and its error codes.
#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/codigos.hpp"
#include "comum/http.hpp"
#include "comum/json_fwd.hpp"

namespace configuracao {
struct Configuracao;
}

namespace api {

// A short lower-case word such as "sem_conexao"; from the reply's `erro` or made locally.
using CodigoDeErro = std::string;

// One JSON request to one route of the API (route = path and query, starting with "/").
// Blocks until the exchange ends. With `com_token` it sends the session token and, when no
// token is held, answers "sessao_expirada" without a request. A server "sessao_expirada"
// clears the session's token, then its nick.
// `c` gives the API origin, the version for the user agent and the test CA and redirections.
std::expected<comum::json, CodigoDeErro> chamar_api(const configuracao::Configuracao& c, std::string_view metodo,
                                                    std::string_view rota, const std::optional<comum::json>& corpo,
                                                    bool com_token);

// The Portuguese message shown for a code (exact, case-sensitive match).
std::string mensagem_de_erro(std::string_view codigo);

// "https://host" of the API, without a trailing slash.
std::string url_base_da_api(const configuracao::Configuracao& c);

// A fresh client with the API settings: connect 6 s, read 40 s, the launcher's user agent,
// gzip, at most 5 redirects, TLS verified, no proxy from the environment; `prazo_total`, when
// given, bounds each request as a whole.
comum::http::Cliente novo_cliente_http(const configuracao::Configuracao& c,
                                       std::optional<std::chrono::milliseconds> prazo_total = std::nullopt);

// The redirect rule of API requests: https and the API origin only.
bool redirecionamento_permitido(const configuracao::Configuracao& c, const std::string& url);

// The outcome of one exchange as chamar_api maps it, the session left alone: no reply ->
// "sem_conexao"; below 400 -> the body's JSON (else "erro_interno"); 400 or above -> the
// body's `erro` text (else "erro_interno").
std::expected<comum::json, CodigoDeErro> ler_resposta(const std::expected<comum::http::Resposta, comum::http::Erro>& r);

}  // namespace api
