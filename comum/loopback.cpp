/*
 * Works out where a connection will really go and, when QUORVEL_TESTES is defined, ends the
 * process if the host is not loopback. alvo_de_conexao applies the connect-to entries to a host
 * and port; exigir_loopback judges the host exactly as handed to it, through e_loopback, and
 * applies no entries itself.
 */
#include "comum/loopback.hpp"

#include <arpa/inet.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "comum/registro.hpp"

namespace comum {

namespace {

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto m = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (m(a[i]) != m(b[i])) return false;
  }
  return true;
}

std::string_view sem_colchetes(std::string_view h) {
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') return h.substr(1, h.size() - 2);
  return h;
}

// One field of a connect-to entry: a bracketed IPv6 address or text up to the next ':'.
std::optional<std::string_view> campo(std::string_view& resto, bool ultimo) {
  std::string_view c;
  if (!resto.empty() && resto.front() == '[') {
    auto fim = resto.find(']');
    if (fim == std::string_view::npos) return std::nullopt;
    // The brackets stay in the field and the colons inside them do not split it: "[::1]:443" gives
    // "[::1]" and leaves ":443".
    c = resto.substr(0, fim + 1);
    resto.remove_prefix(fim + 1);
  } else {
    auto fim = ultimo ? resto.size() : resto.find(':');
    if (fim == std::string_view::npos) return std::nullopt;
    c = resto.substr(0, fim);
    resto.remove_prefix(fim);
  }
  if (!ultimo) {
    // Text between a closing bracket and the colon, as in "[::1]x:443", makes the entry malformed.
    if (resto.empty() || resto.front() != ':') return std::nullopt;
    resto.remove_prefix(1);
  } else if (!resto.empty()) {
    return std::nullopt;
  }
  return c;
}

}  // namespace

bool e_loopback(std::string_view host) {
  host = sem_colchetes(host);
  if (igual_sem_caixa(host, "localhost")) return true;
  const std::string h(host);
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  // Byte 12 holds the first octet of the embedded IPv4 address.
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

Alvo alvo_de_conexao(std::string_view host, std::string_view porta, const std::vector<std::string>& conectar_a) {
  for (const std::string& entrada : conectar_a) {
    std::string_view resto = entrada;
    // Each call advances resto, and one failure empties the later fields, so cp alone tells
    // whether all four parsed.
    auto h = campo(resto, false);
    auto p = h ? campo(resto, false) : std::nullopt;
    auto ch = p ? campo(resto, false) : std::nullopt;
    auto cp = ch ? campo(resto, true) : std::nullopt;
    if (!cp) continue;  // libcurl refuses a malformed entry too
    if (!h->empty() && !igual_sem_caixa(sem_colchetes(*h), sem_colchetes(host))) continue;
    if (!p->empty() && *p != porta) continue;
    return {std::string(ch->empty() ? host : *ch), std::string(cp->empty() ? porta : *cp)};
  }
  return {std::string(host), std::string(porta)};
}

void exigir_loopback([[maybe_unused]] std::string_view host, [[maybe_unused]] std::string_view porta,
                     [[maybe_unused]] std::string_view quem) {
#if defined(QUORVEL_TESTES)
  if (e_loopback(host)) return;
  registrar("teste",
            std::string(quem) + ": conexão fora do loopback recusada: " + std::string(host) + ":" + std::string(porta));
  std::abort();
#endif
}

}  // namespace comum
