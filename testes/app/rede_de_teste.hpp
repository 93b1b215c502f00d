#pragma once
// Loopback helpers shared by the endpoint and probe tests.
#include <array>
#include <string>
#include <string_view>

#include "sistema/tcp.hpp"

namespace teste {

// Reads until the end of the stream or an error (a reset counts as the end).
inline std::string ler_ate_o_fim(int fd) {
  std::string lido;
  std::array<char, 4096> bloco{};
  for (;;) {
    auto n = sistema::ler_tcp(fd, bloco, sistema::Milissegundos(15000));
    if (!n || *n == 0) return lido;
    lido.append(bloco.data(), *n);
  }
}

// Reads one request head (up to the blank line, or the end of the stream).
inline std::string ler_pedido(int fd) {
  std::string lido;
  std::array<char, 1> c{};
  while (lido.find("\r\n\r\n") == std::string::npos) {
    auto n = sistema::ler_tcp(fd, c, sistema::Milissegundos(15000));
    if (!n || *n == 0) break;
    lido += c[0];
  }
  return lido;
}

// One exchange as a client: connect, send `pedido`, read the reply to the end.
inline std::string trocar(int porta, std::string_view pedido) {
  auto c = sistema::conectar_tcp("127.0.0.1", porta, sistema::Milissegundos(5000));
  if (!c) return "<sem conexao>";
  if (!sistema::escrever_tudo_tcp(c->fd(), pedido, sistema::Milissegundos(5000))) return "<sem escrita>";
  return ler_ate_o_fim(c->fd());
}

}  // namespace teste
