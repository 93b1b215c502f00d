#pragma once
// Single instance: the launcher that holds the data root's lock is the running one; a second
// start on that root asks it over plain HTTP/1.0 on 127.0.0.1 to show its window. The port alone
// tells nothing: another account's launcher or any other program may hold it.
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

// Takes the data root for this process (an exclusive lock on its folder, created 0700 first,
// held until the process ends); once held, a folder other accounts can enter is closed to them.
// False only when another process holds it: a launcher that could not be reached already owns
// that data root.
bool travar_raiz(const std::filesystem::path& raiz);

// What a start becomes.
struct Inicio {
  enum class Papel {
    launcher,   // holds the data root: runs, with `escuta` when the port was free
    entregue,   // another launcher holds the data root and was asked to show its window
    outro_dono  // another process holds the data root and no launcher answered
  } papel = Papel::launcher;
  int escuta = -1;             // the listening socket, or -1
  bool porta_ocupada = false;  // a launcher without its endpoint: another program holds the port
};

// The data root's lock first: held by another run, hand over on the port (`prazo` as in
// entregar_ao_launcher); free, whatever answers on the port is not this root's launcher, and this
// start runs without the endpoint when it cannot bind.
Inicio iniciar_instancia(const std::filesystem::path& raiz, int porta,
                         std::chrono::milliseconds prazo = std::chrono::seconds(10));

}  // namespace app
