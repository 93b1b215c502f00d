#pragma once
// The main window, the tray icon and the setup step the shell runs once at start.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "casca/casca.hpp"

namespace app {

// Set once, just before the local endpoint's accept thread starts; never cleared.
extern std::atomic<bool> servidor_local_ligado;

// The port another program held at start (the launcher then runs without its endpoint), or 0.
// Set once by the setup step; never changed after.
extern std::atomic<int> porta_local_ocupada;

// The accept loop of the local endpoint, run on its own thread with the listening socket.
using LacoDeEscuta = std::function<void(int escuta)>;

// Centres the main window, builds the tray `principal`, registers the quorvel: URL handler and,
// when `escuta` is a socket, starts the accept thread. An error closes the socket. With
// `porta_ocupada`, the port another program holds, the tray's tooltip tells the player.
casca::Resultado<void> configurar_app(casca::Casca& c, int escuta, LacoDeEscuta laco, int porta_ocupada = 0);

void tratar_evento_janela(casca::Casca& c, const std::string& rotulo, casca::EventoDeJanela& ev);
void tratar_menu_bandeja(casca::Casca& c, const std::string& id_item);
void tratar_clique_bandeja(casca::Casca& c, casca::EventoDeBandeja ev);

// Main thread only.
casca::Janela* janela_principal(casca::Casca& c);
// Unminimise, show, focus; failures ignored. From any thread (carried to the main thread).
void mostrar_janela_principal(casca::Casca& c);
// Tooltip of the tray `principal`; nothing without it. From any thread.
void definir_dica_bandeja(casca::Casca& c, const std::string& texto);

// The quit flow: hides the window, signs out on a thread of its own and waits at most 2 s
// for it (monotonic clock), removes the tray icon, starts a 3-second watchdog that ends the
// process with 0, and asks the shell to exit with 0. Main thread.
void encerrar_launcher(casca::Casca& c);
// The same with its pieces given: the logout body, the wait, and the watchdog body.
void encerrar_launcher(casca::Casca& c, std::function<void()> sair_da_conta, std::chrono::milliseconds espera,
                       std::function<void()> vigia);

// The desktop entry that makes this executable the handler of quorvel: addresses.
// Nothing when the path cannot be written on an Exec line.
std::optional<std::string> entrada_desktop(const std::filesystem::path& executavel);
// Writes it to <data home>/applications/quorvel.desktop and makes it the default handler
// (xdg-mime, started without a shell), on the blocking pool: the caller does not wait for the
// disk. Every failure is ignored.
void registrar_protocolo();
// Registrations not yet ended (xdg-mime reaped included): tests wait for none before they
// remove the data folder.
int registros_de_protocolo_em_curso();

}  // namespace app
