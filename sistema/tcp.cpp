/*
 * Resolves, connects, reads and writes over TCP, turning failed system calls into ErroTcp values.
 * A name becomes an EnderecoTcp, which becomes a Descritor that owns the socket; the read and
 * write helpers borrow its raw number and never close it. Their waits go through one poll helper,
 * and the transfers themselves are non-blocking per call, so a limit holds even on a blocking
 * descriptor.
 */
#include "sistema/tcp.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "comum/loopback.hpp"

namespace sistema {

namespace {

using Relogio = std::chrono::steady_clock;

// Waits for `eventos` until `prazo` (none: for ever). 1: ready, 0: time ran out, -1: error.
int esperar(int fd, short eventos, std::optional<Relogio::time_point> prazo) {
  for (;;) {
    int espera = -1;
    if (prazo) {
      // Rounded up: 0.4 ms left becomes 1, where truncation would give 0 and report the time as
      // spent too early.
      const auto resta = std::chrono::ceil<Milissegundos>(*prazo - Relogio::now()).count();
      espera = resta > 0 ? static_cast<int>(std::min<long long>(resta, 1 << 30)) : 0;
    }
    pollfd p{fd, eventos, 0};
    const int r = ::poll(&p, 1, espera);
    // An error or hang-up also counts as ready; the caller's next socket call finds out which it
    // was.
    if (r > 0) return 1;
    if (r == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

std::optional<Relogio::time_point> prazo_de(std::optional<Milissegundos> limite) {
  if (!limite) return std::nullopt;
  return Relogio::now() + *limite;
}

}  // namespace

Descritor::Descritor(Descritor&& outro) noexcept : fd_(std::exchange(outro.fd_, -1)) {}

Descritor& Descritor::operator=(Descritor&& outro) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &outro) {
    fechar();
    fd_ = std::exchange(outro.fd_, -1);
  }
  return *this;
}

int Descritor::soltar() noexcept { return std::exchange(fd_, -1); }

void Descritor::fechar() noexcept {
  // close is not retried on EINTR: on Linux the descriptor is gone either way.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::expected<EnderecoTcp, ErroTcp> resolver_tcp(const std::string& host, int porta) {
  if (porta < 0 || porta > 65535) return std::unexpected(ErroTcp::endereco);
  comum::exigir_loopback(host, std::to_string(porta), "tcp");
  addrinfo dicas{};
  dicas.ai_socktype = SOCK_STREAM;
  dicas.ai_flags = AI_NUMERICSERV;
  addrinfo* lista = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(porta).c_str(), &dicas, &lista) != 0 || !lista)
    return std::unexpected(ErroTcp::endereco);
  EnderecoTcp e;
  for (const addrinfo* a = lista; a; a = a->ai_next) {
    if (e.tamanho == 0 || a->ai_family == AF_INET) {
      std::memcpy(&e.dados, a->ai_addr, a->ai_addrlen);
      e.tamanho = a->ai_addrlen;
    }
    if (a->ai_family == AF_INET) break;
  }
  ::freeaddrinfo(lista);
  return e;
}

std::expected<Descritor, ErroTcp> conectar_tcp(const EnderecoTcp& endereco, Milissegundos limite) {
  const auto prazo = Relogio::now() + limite;
  // Non-blocking from the start, so connect returns at once and the wait for the handshake is
  // bounded by poll.
  Descritor s(::socket(endereco.dados.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s) return std::unexpected(ErroTcp::conexao);
  if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&endereco.dados), endereco.tamanho) != 0) {
    // An interrupted non-blocking connect goes on in the background, like one in progress.
    if (errno != EINPROGRESS && errno != EINTR) return std::unexpected(ErroTcp::conexao);
    const int r = esperar(s.fd(), POLLOUT, prazo);
    if (r == 0) return std::unexpected(ErroTcp::tempo_esgotado);
    // A socket turns writable when the connect fails too, so SO_ERROR decides: a refused port
    // wakes poll and leaves ECONNREFUSED here.
    int erro = 0;
    socklen_t tam = sizeof erro;
    if (r < 0 || ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &erro, &tam) != 0 || erro != 0)
      return std::unexpected(ErroTcp::conexao);
  }
  // Back to blocking mode for callers that use the descriptor directly; the helpers below
  // never block outside poll.
  const int flags = ::fcntl(s.fd(), F_GETFL);
  if (flags < 0 || ::fcntl(s.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::unexpected(ErroTcp::conexao);
  return s;
}

std::expected<Descritor, ErroTcp> conectar_tcp(const std::string& host, int porta, Milissegundos limite) {
  auto endereco = resolver_tcp(host, porta);
  if (!endereco) return std::unexpected(endereco.error());
  // The limit starts counting here, once the name is resolved.
  return conectar_tcp(*endereco, limite);
}

std::expected<std::size_t, ErroTcp> ler_tcp(int fd, std::span<char> destino, Milissegundos limite) {
  // One deadline covers all the retries, so signals and false wake-ups don't extend the wait.
  const auto prazo = Relogio::now() + limite;
  for (;;) {
    const int r = esperar(fd, POLLIN, prazo);
    if (r == 0) return std::unexpected(ErroTcp::tempo_esgotado);
    if (r < 0) return std::unexpected(ErroTcp::leitura);
    // Poll can report data that is gone by the time of the read; without MSG_DONTWAIT a blocking
    // descriptor would then wait past the limit.
    const ssize_t n = ::recv(fd, destino.data(), destino.size(), MSG_DONTWAIT);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return std::unexpected(ErroTcp::leitura);
  }
}

// Each piece gets the whole limit again: with 1000 ms, three pieces 900 ms apart still succeed
// after 2.7 s. An empty destino succeeds without touching the socket, and after a failure destino
// may be partly filled.
std::expected<void, ErroTcp> ler_exato_tcp(int fd, std::span<char> destino, Milissegundos limite) {
  while (!destino.empty()) {
    auto n = ler_tcp(fd, destino, limite);
    if (!n) return std::unexpected(n.error());
    if (*n == 0) return std::unexpected(ErroTcp::fim_do_fluxo);
    destino = destino.subspan(*n);
  }
  return {};
}

std::expected<void, ErroTcp> escrever_tudo_tcp(int fd, std::string_view dados, std::optional<Milissegundos> limite) {
  while (!dados.empty()) {
    // Sends first and waits only when the buffer is full. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that could end the process.
    const ssize_t n = ::send(fd, dados.data(), dados.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      dados.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return std::unexpected(ErroTcp::escrita);
    const int r = esperar(fd, POLLOUT, prazo_de(limite));
    if (r == 0) return std::unexpected(ErroTcp::tempo_esgotado);
    if (r < 0) return std::unexpected(ErroTcp::escrita);
  }
  return {};
}

bool sem_atraso_tcp(int fd) {
  const int um = 1;
  return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um) == 0;
}

void encerrar_tcp(Descritor& conexao) noexcept {
  // Shutdown ends the connection even if another descriptor still refers to the socket, which
  // close alone would not do.
  if (conexao) ::shutdown(conexao.fd(), SHUT_RDWR);
  conexao.fechar();
}

// Tells which port the kernel chose when the socket was bound to port 0.
int porta_local_tcp(int fd) {
  sockaddr_storage e{};
  socklen_t tam = sizeof e;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&e), &tam) != 0) return -1;
  if (e.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&e)->sin_port);
  if (e.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&e)->sin6_port);
  return -1;
}

}  // namespace sistema
