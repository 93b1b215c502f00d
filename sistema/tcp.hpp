#pragma once
// Small POSIX TCP client and connection helper. Every socket is close-on-exec, so a child
// process (the game) never inherits one. Waits are bounded by poll; interrupted calls are
// retried with the time that is left.
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sistema {

using Milissegundos = std::chrono::milliseconds;

// Owns one file descriptor; closes it when it goes.
class Descritor {
 public:
  Descritor() = default;
  explicit Descritor(int fd) noexcept : fd_(fd) {}
  ~Descritor() { fechar(); }
  Descritor(Descritor&& outro) noexcept;
  Descritor& operator=(Descritor&& outro) noexcept;
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;

  int fd() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  // Hands the descriptor over without closing it.
  int soltar() noexcept;
  void fechar() noexcept;

 private:
  int fd_ = -1;
};

enum class ErroTcp {
  endereco,        // the name did not resolve
  conexao,         // refused, unreachable, or the socket could not be made
  tempo_esgotado,  // a wait ran out
  leitura,
  escrita,
  fim_do_fluxo,  // the peer closed before the bytes asked for arrived
};

struct EnderecoTcp {
  sockaddr_storage dados{};
  socklen_t tamanho = 0;
};

// The first IPv4 address of the name, else its first address of any family.
std::expected<EnderecoTcp, ErroTcp> resolver_tcp(const std::string& host, int porta);

std::expected<Descritor, ErroTcp> conectar_tcp(const EnderecoTcp& endereco, Milissegundos limite);
std::expected<Descritor, ErroTcp> conectar_tcp(const std::string& host, int porta, Milissegundos limite);

// One read of at most destino.size() bytes, waiting at most `limite` for data; 0 is the end
// of the stream.
std::expected<std::size_t, ErroTcp> ler_tcp(int fd, std::span<char> destino, Milissegundos limite);

// Fills destino; `limite` bounds each wait for data.
std::expected<void, ErroTcp> ler_exato_tcp(int fd, std::span<char> destino, Milissegundos limite);

// Writes every byte; `limite` bounds each wait for room in the send buffer (none: no bound).
std::expected<void, ErroTcp> escrever_tudo_tcp(int fd, std::string_view dados, std::optional<Milissegundos> limite);

// Turns off the send delay (TCP no-delay). False when it cannot be set.
bool sem_atraso_tcp(int fd);

// Shuts the connection down in both directions and closes it.
void encerrar_tcp(Descritor& conexao) noexcept;

// Local port a socket is bound to, or -1.
int porta_local_tcp(int fd);

}  // namespace sistema
