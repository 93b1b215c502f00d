#pragma once
// Test builds never leave the machine: every connection the launcher opens is checked here
// first, before any name is looked up.
#include <string>
#include <string_view>
#include <vector>

namespace comum {

// A literal loopback address (127.0.0.0/8, ::1, ::ffff:127.x.y.z, with or without brackets)
// or "localhost". Names are never looked up.
bool e_loopback(std::string_view host);

// The host and port libcurl will really connect to for host:porta, given connect-to entries
// ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT", empty parts match anything or keep the
// original); the first matching entry wins, as in libcurl.
struct Alvo {
  std::string host;
  std::string porta;
};
Alvo alvo_de_conexao(std::string_view host, std::string_view porta, const std::vector<std::string>& conectar_a);

// In a test build, a connection to anything but loopback is a fault of the test: the process
// ends at once with the host named on standard error. Does nothing in a release build.
void exigir_loopback(std::string_view host, std::string_view porta, std::string_view quem);

}  // namespace comum
