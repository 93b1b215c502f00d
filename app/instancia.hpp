#pragma once
// Single instance: the launcher that holds the listening socket on 127.0.0.1 is the running
// one; a second start asks it over plain HTTP/1.0 whether it is a launcher.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view PEDIDO_ESTADO = "GET /estado HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
inline constexpr std::string_view PEDIDO_MOSTRAR = "GET /mostrar HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";

// Listening fd on 127.0.0.1:porta, backlog 128, close-on-exec; -1 when nothing binds.
int ligar_escuta(int porta);

// The whole reply of one exchange with 127.0.0.1:porta (at most 16,384 bytes, valid UTF-8),
// or nothing on any failure.
std::optional<std::string> consultar_instancia(std::string_view pedido, int porta);

// The reply holds "app":"quorvel-launcher" anywhere.
bool resposta_do_launcher(std::string_view resposta);

// A second start, when the port is held: asks the holder's status and, when it is a launcher,
// asks it to show its window. A busy launcher (its busy answer carries the marker) is asked
// again until `prazo` runs out; a holder that does not answer is asked again as well, as a
// launcher still starting does not answer yet. True when a launcher answered: this start
// then ends.
bool entregar_ao_launcher(int porta, std::chrono::milliseconds prazo = std::chrono::seconds(10));

// Takes the data root for this process (an exclusive lock on its folder, created first, held
// until the process ends). False only when another process holds it: a launcher that could not
// be reached already owns that data root.
bool travar_raiz(const std::filesystem::path& raiz);

}  // namespace app
