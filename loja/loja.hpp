#pragma once
// Store, friends and support: the catalogue reader, the two allow-listed proxies that carry
// the session token for the page, and the photo upload. No state of their own; every reply
// has the API's shape: the API's own value on success, {ok: false, erro} on failure.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/cliente.hpp"
#include "comum/json_fwd.hpp"

namespace loja {

struct Produto {
  std::string produto;    // 1..40 of a-z, 0-9, "_"
  std::string categoria;  // "vip", "creditos", "booster" or "extra"
  std::string nome;       // trimmed, 1..80 characters
  std::optional<std::string> descricao;
  std::uint64_t centavos = 0;
};

struct Catalogo {
  bool aberta = false;
  std::vector<Produto> produtos;
};

inline constexpr std::size_t MAX_PRODUTOS_LIDOS = 100;
inline constexpr std::size_t MAX_ANEXO = 2 * 1024 * 1024;
inline constexpr std::size_t MAX_FOTO_AMIGO = 256 * 1024;
// A ticket photo is what the API took from an upload, so it has the upload's bound.
inline constexpr std::size_t MAX_FOTO_SUPORTE = MAX_ANEXO;
inline constexpr std::size_t MAX_ENDERECO_DE_FOTO = 512;

// One catalogue entry, or nothing when any rule fails.
std::optional<Produto> ler_produto(const comum::json& entrada);
// The reply of GET /loja/catalogo: only `ok` exactly true passes; the first 100 entries are
// looked at and the valid ones kept in order.
std::expected<Catalogo, api::CodigoDeErro> ler_catalogo(const comum::json& resposta);
std::expected<Catalogo, api::CodigoDeErro> buscar_catalogo(const configuracao::Configuracao& c);

comum::json para_json(const Produto& p);
// {ok: true, aberta, produtos}.
comum::json para_json(const Catalogo& c);
// {ok: false, erro: codigo}.
comum::json resposta_de_erro(std::string_view codigo);

// The allow-lists: method and the page's path with its query.
bool rota_de_amigos_permitida(std::string_view metodo, std::string_view caminho);
bool rota_de_suporte_permitida(std::string_view metodo, std::string_view caminho);

// Forwards an allowed call with the token (the reply as it came); a refused one answers
// "caminho_invalido" without a request. A null `corpo` sends no body.
comum::json proxy_amigos(const configuracao::Configuracao& c, std::string_view metodo, std::string_view caminho,
                         const comum::json& corpo);
comum::json proxy_suporte(const configuracao::Configuracao& c, std::string_view metodo, std::string_view caminho,
                          const comum::json& corpo);

// One ticket photo (JPEG or PNG, 1 byte to 2 MiB) as the raw body of POST /suporte/anexo.
// Unlike chamar_api, a server "sessao_expirada" leaves the session as it is.
comum::json enviar_anexo(const configuracao::Configuracao& c, const std::optional<std::string>& token,
                         std::string_view bytes, std::string_view tipo);

// A picture from the API host (a friend's, at most MAX_FOTO_AMIGO; a ticket's, at most
// MAX_FOTO_SUPORTE), fetched here so the page's web view makes no TLS connection of its own:
// an https address on the API's own origin, of visible ASCII and at most MAX_ENDERECO_DE_FOTO
// characters; a 200 reply of PNG, JPEG or SVG from 1 byte to `maximo`, read piece by piece;
// redirects only within the API's origin. Empty for anything else; no token is sent. The
// fetch as a whole, redirects included, ends at `prazo` (none: prazo_da_foto(maximo)), so a
// host that trickles the body holds a thread of the pool no longer than that.
std::string foto_da_api(const configuracao::Configuracao& c, std::string_view url, std::size_t maximo,
                        std::optional<std::chrono::milliseconds> prazo = std::nullopt);
// Time for the connection's set-up and for the largest picture at 32 KiB/s: 18 s for a
// friend's, 74 s for a ticket's.
constexpr std::chrono::milliseconds prazo_da_foto(std::size_t maximo) {
  return std::chrono::milliseconds(10'000 + maximo * 1000 / (32 * 1024));
}

}  // namespace loja
