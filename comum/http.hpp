#pragma once
// The one HTTP client of the launcher, over libcurl.
//
// A Cliente is configured once and keeps one connection handle, so the requests of one
// client reuse their connection. A Cliente is used by one thread at a time.
// Redirects are never followed by libcurl: the client follows them itself, only to https
// URLs (http too when the options allow it), asks the caller's rule before each hop, and
// drops the Authorization header on any hop that leaves the original origin.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comum::http {

// What the clients of one job share: DNS answers, so a worker that opens a connection to a
// host another client already met does not look it up again. Each client keeps its own TLS
// sessions (its next connection to a host resumes them). Safe to use from the threads of all
// of them at once.
class Compartilhamento {
 public:
  Compartilhamento();
  ~Compartilhamento();
  Compartilhamento(const Compartilhamento&) = delete;
  Compartilhamento& operator=(const Compartilhamento&) = delete;
  void* alca() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

struct Opcoes {
  std::chrono::milliseconds tempo_conexao{10'000};
  // Read time-out: the transfer fails when no byte arrives for this long, or, with a
  // taxa_minima above 1, when fewer than that many bytes per second arrive for this long
  // (whole seconds).
  std::chrono::milliseconds tempo_leitura{30'000};
  std::uint32_t taxa_minima = 1;
  // The whole request, redirects included, fails (Falha::tempo_esgotado) once this much has
  // passed, however the bytes trickle in; none: no limit but the read time-out.
  std::optional<std::chrono::milliseconds> prazo_total;
  std::string agente;  // User-Agent; empty sends none
  bool gzip = true;    // accept compressed replies and decode them
  int max_redirecionamentos = 5;
  bool permitir_http = false;  // plain http besides https (never for redirects)
  // Test builds: an extra CA bundle (PEM file) trusted besides the system's, and libcurl
  // connect-to entries ("host:port:address:port"). Fill them from the settings,
  // see opcoes_da_configuracao.
  std::string ca_extra;
  std::vector<std::string> resolver;
  // None: the client keeps its name answers to itself.
  std::shared_ptr<Compartilhamento> compartilhado;
  // Asked about once a second while a request runs, also while nothing arrives; false ends
  // it (Falha::abortado). Lets a caller hold a transfer to bounds of its own on a timer.
  std::function<bool()> vigia;
  // libcurl's receive buffer in bytes (CURLOPT_BUFFERSIZE); 0 keeps its 16 KiB.
  long buffer_de_recepcao = 0;
};

// The settings' network members copied into client options (works with
// configuracao::Configuracao without this module depending on it).
template <class Config>
Opcoes opcoes_da_configuracao(const Config& c, Opcoes o = {}) {
  o.ca_extra = c.ca_extra;
  o.resolver = c.resolver;
  return o;
}

using Cabecalhos = std::vector<std::pair<std::string, std::string>>;

struct Pedido {
  std::string metodo = "GET";
  std::string url;
  Cabecalhos cabecalhos;             // sent as given
  std::optional<std::string> corpo;  // none: no body
};

struct Resposta {
  long status = 0;
  Cabecalhos cabecalhos;  // names in lower case, in arrival order
  std::string corpo;      // empty when the body was streamed
  std::string url;        // the URL that answered (after redirects)

  // Value of the first header with that lower-case name.
  std::optional<std::string> cabecalho(std::string_view nome) const;
};

enum class Falha {
  url_invalida,    // malformed URL or a scheme that is not allowed
  conexao,         // DNS, connect, broken connection, send/receive errors
  tempo_esgotado,  // connect or read time-out
  tls,             // handshake or certificate verification
  redirecionamentos_demais,
  redirecionamento_recusado,  // not https, or refused by the caller's rule
  abortado,                   // the streaming callback asked to stop
  outra,
};

struct Erro {
  Falha falha = Falha::outra;
  std::string texto;    // in the player's words (palavras_do_curl, or ours)
  std::string detalhe;  // libcurl's own text, for a diagnostic line only
};

// The words a player reads for a libcurl result code: Portuguese, never libcurl's own text.
std::string palavras_do_curl(int codigo);

// Asked before each redirect hop with the absolute target URL; false refuses the hop.
using RegraDeRedirecionamento = std::function<bool(const std::string& url)>;
// Receives the final reply's body piece by piece; `cabeca` holds its status and headers.
// Returning false aborts the transfer (Falha::abortado).
using Receptor = std::function<bool(const Resposta& cabeca, std::string_view pedaco)>;

class Cliente {
 public:
  explicit Cliente(Opcoes opcoes = {});
  ~Cliente();
  Cliente(Cliente&&) noexcept;
  Cliente& operator=(Cliente&&) noexcept;
  Cliente(const Cliente&) = delete;
  Cliente& operator=(const Cliente&) = delete;

  // The whole body in memory.
  std::expected<Resposta, Erro> enviar(const Pedido& pedido, const RegraDeRedirecionamento& regra = {});
  // The final body streamed to `receptor`; the returned Resposta has an empty corpo.
  std::expected<Resposta, Erro> enviar(const Pedido& pedido, const Receptor& receptor,
                                       const RegraDeRedirecionamento& regra = {});

  const Opcoes& opcoes() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// "https://host[:port]" of an absolute URL, lower-cased scheme and host, default port
// dropped; nothing when it cannot be parsed.
std::optional<std::string> origem_de(const std::string& url);

}  // namespace comum::http
