#pragma once
// The local bridge endpoint: a tiny HTTP/1.1 service on the launcher's listening socket for a
// second start, the site's pages in the player's browser and the game's agent.
#include <array>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What the endpoint reads from the rest of the launcher. Each member is called from the
// connection threads.
struct FontesDoServidorLocal {
  std::string versao;                       // "1.20.0"
  std::array<std::string, 2> origens_site;  // site origin and its www form
  std::function<std::optional<std::string>()> nick_da_sessao;
  std::function<bool()> jogo_rodando;
  std::function<std::optional<std::string>()> segredo_de_lancamento;       // nullopt: no game launched
  std::function<std::expected<std::string, std::string>()> pedir_bilhete;  // ticket or error code
  std::function<void()> mostrar_janela_na_thread_principal;                // posts, does not wait
  std::function<std::chrono::steady_clock::time_point()> agora;            // empty: the steady clock
};

// The answer to every connection past the cap, whatever it asks: it still carries the
// launcher's marker, so a second start hands over to a busy launcher instead of running beside it.
inline constexpr std::string_view OCUPADO =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n"
    "Retry-After: 1\r\nContent-Length: 41\r\nConnection: close\r\n\r\n"
    R"({"app":"quorvel-launcher","ocupado":true})";

// The reply to one request head (at most 8 KiB as read), or nothing when it is not a request.
// A head that does not end in an empty line within 8 KiB is forbidden, whatever the route.
std::optional<std::string> responder_cabeca(std::string_view cabeca, const FontesDoServidorLocal& fontes);

// Body of the accept thread: serves at most 8 connections at a time, one thread each; any
// other is answered OCUPADO at once and closed.
[[noreturn]] void aceitar_conexoes(int escuta, std::shared_ptr<const FontesDoServidorLocal> fontes);

}  // namespace app
